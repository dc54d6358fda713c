/*
 * Answers questions and input boxes from a ring of bits, and file dialogs from a queue of names.
 * Each first calls shown(), which counts it and runs the hook, so a hook that changes the bits or
 * the queue affects the answer about to be given. processEvents() runs the same hook without
 * counting.
 */
#include "FuzzPlatform.h"

#include <QCoreApplication>
#include <array>

namespace {

// What a user might type into an entry box: nothing (Cancel), ordinary values, values at and beyond
// every limit, and text that is not a number.
const std::array<QString, 8> kTypedTexts = {
    QString(),
    QStringLiteral("0"),
    QStringLiteral("1.5"),
    QStringLiteral("-3"),
    QStringLiteral("1e9"),
    QStringLiteral("abc"),
    QStringLiteral("99999"),
    QStringLiteral("-1e-9"),
};

} // namespace

void FuzzPlatform::setAnswerBits(std::uint32_t bits, int count) {
    m_bits = bits;
    // nextBit() takes a remainder by this, so 0 becomes 1; count may be at most 32, the width of
    // the bits.
    m_bitCount = std::max(count, 1);
    m_nextBit = 0;
}

bool FuzzPlatform::nextBit() {
    const bool bit = (m_bits >> m_nextBit) & 1;
    m_nextBit = (m_nextBit + 1) % m_bitCount;
    return bit;
}

void FuzzPlatform::shown() {
    ++m_boxes;
    if (duringBoxOrEvents)
        duringBoxOrEvents();
}

MsgResult FuzzPlatform::messageBox(const QString&, const QString&, MsgIcon, MsgButtons buttons) {
    shown();
    // Uses up no bit, so the next question gets it.
    if (buttons == MsgButtons::Ok)
        return MsgResult::Ok;
    return nextBit() ? MsgResult::Yes : MsgResult::No;
}

QString FuzzPlatform::inputBox(const QString&, const QString&, const QString&) {
    shown();
    // The first bit drawn weighs most: 1, 0, 1 gives 5, the text "abc".
    std::size_t k = 0;
    for (int i = 0; i < 3; ++i)
        k = k * 2 + (nextBit() ? 1 : 0);
    return kTypedTexts[k];
}

std::optional<QString> FuzzPlatform::fileAnswer() {
    shown();
    if (m_fileAnswers.empty())
        return std::nullopt;
    QString name = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return name;
}

std::optional<QString> FuzzPlatform::openFileDialog(const FileDialogRequest&) {
    return fileAnswer();
}

std::optional<QString> FuzzPlatform::saveFileDialog(const FileDialogRequest&) {
    return fileAnswer();
}

void FuzzPlatform::processEvents() {
    if (duringBoxOrEvents)
        duringBoxOrEvents();
    QCoreApplication::processEvents();
}
