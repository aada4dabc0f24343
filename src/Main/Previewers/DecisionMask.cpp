#include "Main/Previewers/DecisionMask.h"

#include <QPainter>

namespace Main {
namespace {

const int maskChoices[] = {DecisionMask::Merge, DecisionMask::Replace, DecisionMask::InsertRight};
const char* const maskLabels[] = {"Merge", "Replace", "Insert right"};

}  // namespace

void DecisionMask::show(int allowed, const QPoint& position, const QRect& area)
{
    shown = true;
    allowedChoices = allowed & (Merge | Replace | InsertRight);
    lastPosition = position;
    maskArea = area;
}

void DecisionMask::hide()
{
    shown = false;
}

int DecisionMask::countAllowed() const
{
    int count = 0;
    for (int choice : maskChoices) {
        count += (allowedChoices & choice) != 0 ? 1 : 0;
    }
    return count;
}

int DecisionMask::getDecision() const
{
    const int count = countAllowed();
    if (count == 0 || maskArea.height() <= 0 || !maskArea.contains(lastPosition)) {
        return 0;
    }
    const int band = (lastPosition.y() - maskArea.top()) * count / maskArea.height();
    int index = 0;
    for (int choice : maskChoices) {
        if ((allowedChoices & choice) != 0) {
            if (index == band) {
                return choice;
            }
            ++index;
        }
    }
    return 0;
}

void DecisionMask::paint(QPainter* painter) const
{
    const int count = countAllowed();
    if (!shown || count == 0) {
        return;
    }
    const int chosen = getDecision();
    int index = 0;
    for (int i = 0; i < 3; ++i) {
        if ((allowedChoices & maskChoices[i]) == 0) {
            continue;
        }
        const int top = maskArea.top() + maskArea.height() * index / count;
        const int bottom = maskArea.top() + maskArea.height() * (index + 1) / count;
        const QRect band(maskArea.left(), top, maskArea.width(), bottom - top);
        painter->fillRect(band, maskChoices[i] == chosen ? QColor(80, 140, 220, 160) : QColor(200, 200, 200, 120));
        painter->drawText(band, Qt::AlignCenter, QString::fromLatin1(maskLabels[i]));
        ++index;
    }
}

}  // namespace Main
