#ifndef MAIN_PREVIEWERS_PREVIEWER_H
#define MAIN_PREVIEWERS_PREVIEWER_H

#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QVector>

class QPainter;

namespace Store {
class BrickletDescriptor;
}

namespace Main {

class PreviewSlot;

// What a previewer keeps for the slots that show it (widgets beside the preview).
class PreviewRenderer {
public:
    virtual ~PreviewRenderer() = default;

    // Closes the widgets kept for the slot; the slot is going away.
    virtual void closeSlotWidgets(PreviewSlot* slot);
};

// One previewed bricklet: shown in the strip under its ids (one per place it takes), each id with a
// value that identifies what is shown under it. Owned by the preview manager, which may delete it
// while its property sheet is shown: the sheets keep it in a guarded pointer. The previewers of the
// bricklet kinds fill the operations in; the base answers empty texts.
class Previewer : public QObject, public PreviewRenderer {
    Q_OBJECT

public:
    explicit Previewer(const Store::BrickletDescriptor* descriptor = nullptr, int placeCount = 1);
    ~Previewer() override;

    QVector<int> getIds() const { return ids; }
    int getFirstId() const { return ids.isEmpty() ? -1 : ids.front(); }
    const Store::BrickletDescriptor* getBrickletDescriptor() const { return descriptor; }
    QVector<const Store::BrickletDescriptor*> getBricklets() const { return bricklets; }
    int getPlaceCount() const { return placeCount; }
    QVariant getData(int id) const { return idData.value(id); }
    // Whether the previewer holds the id and the data kept for it equal the given data.
    bool hasSameData(const QVariant& data, int id) const;
    QString getDisplayString() const;

    // Given by the preview manager; the ids are not empty.
    virtual void setIds(const QVector<int>& newIds);

    // Paints what is shown under the id into the slot's rectangle.
    virtual void paint(QPainter* painter, int id, const QRect& target);

    // "%1-%2" with the bricklet's run cycle and scan cycle.
    virtual QString getRunScanCycle();
    // The channel group name of the bricklet.
    virtual QString getChannelGroupName();
    // Linear (false) or logarithmic (true) values, after resetting the view state.
    virtual void setLogarithmicScaled(bool logarithmic);

protected:
    void setData(int id, const QVariant& data) { idData.insert(id, data); }
    QVector<const Store::BrickletDescriptor*>& getBrickletsRef() { return bricklets; }

private:
    const Store::BrickletDescriptor* descriptor;
    int placeCount;
    QVector<int> ids;
    QMap<int, QVariant> idData;
    QVector<const Store::BrickletDescriptor*> bricklets;
};

}  // namespace Main

#endif
