#ifndef TESTS_SUPPORT_TESTPREVIEWER_H
#define TESTS_SUPPORT_TESTPREVIEWER_H

// A previewer for the preview strip's tests: it shows a bricklet (or none) in 1 or 2 places, keeps
// one given value per id, paints its ids and the bricklet's display text, and counts how often a
// slot asked it to close its widgets.

#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/Previewer.h"

#include <QPainter>
#include <QVariant>
#include <QVector>

class TestPreviewer : public Main::Previewer {
public:
    // One value per place; missing values are invalid variants.
    TestPreviewer(const Store::BrickletDescriptor* bricklet, QVector<QVariant> values, QColor color = QColor(90, 150, 90))
        : Main::Previewer(bricklet, values.isEmpty() ? 1 : values.size()), m_values(std::move(values)), m_color(color)
    {
    }

    // Made and handed to the preview manager, which owns it.
    static TestPreviewer* create(const Store::BrickletDescriptor* bricklet, QVector<QVariant> values = {QVariant(0)})
    {
        auto* previewer = new TestPreviewer(bricklet, std::move(values));
        Main::PreviewManager::getInstance().addPreviewer(previewer);
        return previewer;
    }

    void setIds(const QVector<int>& newIds) override
    {
        Main::Previewer::setIds(newIds);
        for (int i = 0; i < newIds.size() && i < m_values.size(); ++i) {
            setData(newIds[i], m_values[i]);
        }
    }

    void closeSlotWidgets(QWidget* /*slot*/) override { ++closeCalls; }

    void paint(QPainter* painter, int id, const QRect& target) override
    {
        ++paintCalls;
        painter->fillRect(target.adjusted(4, 4, -4, -4), m_color);
        painter->setPen(Qt::white);
        painter->drawText(target, Qt::AlignCenter | Qt::TextWordWrap,
                          QString("id %1\n%2").arg(id).arg(getDisplayString()));
    }

    // The scan direction and the colour kept for an id, as an image previewer keeps them.
    void setDirectionCode(int id, int code) { idDirections.insert(id, code); }
    void setIdColor(int id, const QColor& color) { idColors.insert(id, color); }
    // A tab text other than the bricklet's.
    void setDisplayText(const QString& text) { m_displayText = text; }
    QString getDisplayString() const override
    {
        return m_displayText.isNull() ? Main::Previewer::getDisplayString() : m_displayText;
    }

    int closeCalls = 0;
    int paintCalls = 0;

private:
    QVector<QVariant> m_values;
    QColor m_color;
    QString m_displayText;
};

// A second class of the same kind, for the duplicate test: equal data of another class is no duplicate.
class OtherTestPreviewer : public TestPreviewer {
public:
    using TestPreviewer::TestPreviewer;
};

#endif
