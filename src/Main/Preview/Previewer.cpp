/*
 * Answers null texts for both bricklet captions and ignores a switch of the scaling, keeping no
 * state.
 */
#include "Main/Preview/Previewer.h"

namespace Main {

Previewer::Previewer(QObject* parent) : QObject(parent) { }

Previewer::~Previewer() = default;

QString Previewer::getRunScanCycle()
{
    return QString();
}

QString Previewer::getChannelGroupName()
{
    return QString();
}

void Previewer::setLogarithmicScaled(bool logarithmic) { }

}  // namespace Main
