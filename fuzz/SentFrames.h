#pragma once

#include <QByteArray>
#include <QString>

/// What is wrong with bytes the tool sent, or nothing: every frame must go out whole, as the sync byte,
/// a length of 3 or more, the body and a check byte the driver accepts.
QString sentFramesProblem(const QByteArray& written);
