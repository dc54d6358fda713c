#pragma once

#include <QByteArray>
#include <vector>

/// A backup file written from its format alone: the header line, then 16 entries a line as upper-case
/// hexadecimal pairs between "*", every line ended by CR LF. Entry 60, the checksum of entries 0 to 59,
/// is put in as a save puts it.
inline QByteArray backupText(std::vector<int> entries, int dataLines) {
    entries.resize(64, 0);
    int sum = 0;
    for (int i = 0; i < 60; ++i)
        sum = (sum + entries[static_cast<std::size_t>(i)]) & 255;
    entries[60] = sum;
    QByteArray text("*!    HOVRAN QMT Backup File     *\r\n");
    for (int line = 0; line < dataLines; ++line) {
        text += '*';
        for (int i = 16 * line; i < 16 * line + 16; ++i)
            text += QByteArray::number(entries[static_cast<std::size_t>(i)] + 256, 16).right(2).toUpper();
        text += "*\r\n";
    }
    return text;
}

/// The memory of a tuned two-motor driver whose every value survives the tool's conversion to
/// engineering values and back: 20 and 25 kHz, reversed motor 1, gearing 2:1 and 0.5:1.
inline std::vector<int> tunedMemory() {
    const std::vector<int> motor1 = {2,    0,    0xD0, 0x07, 0x00, 0x06, 0x00, 0x0A, 0xC0, 0x00,
                                     0x30, 40,   0x40, 0x00, 0x80, 0,    0x80, 120,  12,   0xCD,
                                     0x00, 0x00, 0x20, 30,   10,   0,    0,    0,    0,    0};
    const std::vector<int> motor2 = {0,    0,    0x40, 0x06, 0x00, 0x05, 0x00, 0x08, 0x60, 0x00,
                                     0x48, 25,   0x33, 0x00, 0x40, 0,    0x01, 90,   22,   0x80,
                                     0x01, 0x00, 0x80, 0,    5,    0,    0,    0,    0,    0};
    std::vector<int> memory = motor1;
    memory.insert(memory.end(), motor2.begin(), motor2.end());
    return memory;
}
