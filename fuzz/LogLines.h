#pragma once

#include <QByteArray>
#include <QString>

/// What is wrong with the text of a telemetry log, as the window's log and qmt-cli write it: it ends with
/// a whole line, and every line after the header is a line of plain values with the fields of a link kind.
/// With fieldsAsHeader, every line also has as many fields as the header. Empty when nothing is wrong.
QString logLinesProblem(const QByteArray& text, bool fieldsAsHeader = false);
