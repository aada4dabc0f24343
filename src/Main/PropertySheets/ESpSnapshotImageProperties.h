#ifndef MAIN_PROPERTYSHEETS_ESPSNAPSHOTIMAGEPROPERTIES_H
#define MAIN_PROPERTYSHEETS_ESPSNAPSHOTIMAGEPROPERTIES_H

#include "Main/PropertySheets/ESpImageProperties.h"

#include <QMap>
#include <QPoint>
#include <QString>

#include <memory>

namespace Ui {
class ESpSnapshotImageProperties;
}

namespace Main {

// The form of an electron-spectroscopy snapshot sequence, shown as an image or as the spectrum
// curve: in curve display the colour settings give way to the detector choice and the groups below
// move up. Energy axis 0 kinetic, 1 binding, 2 channels; counts as the path form.
class ESpSnapshotImageProperties : public PathSpectroscopyProperties {
    Q_OBJECT

public:
    // Positions of the groups in a layout; "Bottom" holds the form's width and height.
    using Layout = QMap<QString, QPoint>;

    explicit ESpSnapshotImageProperties(QWidget* parent);
    ~ESpSnapshotImageProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;

    // "Image" and "Curve", recorded from the designed geometry.
    Layout getLayout(const QString& name) const { return layoutTable.value(name); }
    Ui::ESpSnapshotImageProperties* getSnapshotForm() const { return form.get(); }

public slots:
    void onMiniDisplayDoubleClicked();
    void slot_curveDisplay(bool curve);
    void slot_channelsSelected(bool on);
    void slot_kineticEnergySelected(bool on);
    void slot_bindingEnergySelected(bool on);

private:
    void applyDisplayLayout(bool curve);
    void selectEnergyAxis(bool on, int axis);

    std::unique_ptr<Ui::ESpSnapshotImageProperties> form;
    QMap<QString, Layout> layoutTable;
};

}  // namespace Main

#endif
