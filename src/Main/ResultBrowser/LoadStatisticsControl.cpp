/*
 * Keeps four counts and builds one line of text from them. Each setter stores its count and
 * rebuilds the whole line, so the counts may arrive in any order and the label reflects the latest
 * of each.
 */
#include "Main/ResultBrowser/LoadStatisticsControl.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Main {

LoadStatisticsControl::LoadStatisticsControl(QWidget* parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_display(new QLabel(this))
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("LoadStatisticsControl"));
    }
    setWindowTitle(QStringLiteral("LoadStatisticsControl"));
    resize(200, 23);
    setMinimumSize(0, 0);
    m_layout->setObjectName(QStringLiteral("HBoxLayout"));
    m_layout->setSpacing(6);
    m_layout->setContentsMargins(6, 0, 6, 0);
    m_display->setObjectName(QStringLiteral("Display"));
    m_display->setFrameShape(QFrame::NoFrame);
    m_display->setFrameShadow(QFrame::Plain);
    m_display->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_display);
    // All counts are still -1 here, so the label starts out empty.
    updateText();
}

QString LoadStatisticsControl::getText() const
{
    return m_display->text();
}

void LoadStatisticsControl::setCntResultSets(int cnt)
{
    m_resultSets = cnt;
    updateText();
}

void LoadStatisticsControl::setCntFilteredResultSets(int cnt)
{
    m_filteredResultSets = cnt;
    updateText();
}

void LoadStatisticsControl::setCntBricklets(int cnt)
{
    m_bricklets = cnt;
    updateText();
}

void LoadStatisticsControl::setCntFilteredBricklets(int cnt)
{
    m_filteredBricklets = cnt;
    updateText();
}

// Builds the line from left to right. With 3 result sets, 3 of them filtered, and 1 bricklet, also
// filtered, it reads "3 Result Sets / 1 Object".
void LoadStatisticsControl::updateText()
{
    QString text;
    // A filtered count equal to the total is left out, as nothing is held back; 0 is a real count
    // and gives "0 of 5 Result Sets".
    if (m_filteredResultSets != -1 && m_filteredResultSets != m_resultSets) {
        text += tr("%1").arg(m_filteredResultSets) + QStringLiteral(" of ");
    }
    if (m_resultSets != -1) {
        // The total picks singular or plural, not the filtered count: "0 of 1 Result Set".
        text += (m_resultSets == 1 ? tr("%1 Result Set") : tr("%1 Result Sets")).arg(m_resultSets);
    }
    // The separator needs both totals, so a single known one stands without a slash.
    if (m_resultSets != -1 && m_bricklets != -1) {
        text += QStringLiteral(" / ");
    }
    if (m_filteredBricklets != -1 && m_filteredBricklets != m_bricklets) {
        text += QString::number(m_filteredBricklets) + QStringLiteral(" of ");
    }
    if (m_bricklets != -1) {
        text += (m_bricklets == 1 ? tr("%1 Object") : tr("%1 Objects")).arg(m_bricklets);
    }
    m_display->setText(text);
}

}  // namespace Main
