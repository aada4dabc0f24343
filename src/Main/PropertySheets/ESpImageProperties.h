#ifndef MAIN_PROPERTYSHEETS_ESPIMAGEPROPERTIES_H
#define MAIN_PROPERTYSHEETS_ESPIMAGEPROPERTIES_H

#include "Main/PropertySheets/ImageProperties.h"
#include "Main/PropertySheets/PreviewerKind.h"

#include <QMap>
#include <QPixmap>
#include <QString>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QRadioButton;

namespace Ui {
class PathSpectroscopyProperties;
class SamImageProperties;
class SemImageProperties;
class XPSImageProperties;
}

namespace Main {

// The form of DEM electron-spectroscopy images: peak/background set and calculation method (0 Peak,
// 1 Background 1, 2 Background 2, 3 Peak - Background, 4 (Peak - Background) / Background,
// 5 (Peak - Background) / (Peak + Background)), written to the previewer's holder, which reprocesses.
// Its subclasses set up their own forms and hand their widgets to the shared machinery.
class SamImageProperties : public ImageProperties {
    Q_OBJECT

public:
    explicit SamImageProperties(QWidget* parent);
    ~SamImageProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;
    // Method (0 … 5) to its radio button in the class's own form.
    virtual QMap<int, QRadioButton*> getCalculationMethodButtons();

    // The entry's text up to its first ":" (the whole text without one).
    static QString getPBSetNumber(const QString& entry);

    Ui::SamImageProperties* getForm() const { return form.get(); }

public slots:
    void slot_operationPositionsChecked(bool shown);
    void slot_peakSelected(bool on);
    void slot_background1Selected(bool on);
    void slot_background2Selected(bool on);
    void slot_peakMinusBackgroundSelected(bool on);
    void slot_peakMinusBackgroundDividedByBackgroundSelected(bool on);
    void slot_peakMinusBackgroundDividedByPeakPlusBackgroundSelected(bool on);
    void slot_pbSetSelected(const QString& entry);

protected:
    // What the set and method machinery works on, given by each form's set-up.
    struct SetControls {
        QComboBox* combo = nullptr;
        QCheckBox* operationPositions = nullptr;
        // The set combo is enabled only with more than one set (the XPS form).
        bool comboNeedsSets = false;
        // Every method also needs more than one region (the path form).
        bool stricterRules = false;
        PreviewerKind kind = PreviewerKind::ESpDemImage;
    };

    // The set-up shared by the Sam, XPS and path forms: method buttons and set combo.
    void connectSetControls(const SetControls& controls);
    // Steps shared by the refreshes: set list, chosen set, allowed and chosen method.
    void refreshSetControls();
    void refreshOperationPositions();
    void enableCalculationMethods(int setNumber);
    // The checked method, or Peak (checked quietly and stored) when the set lacks one of its regions.
    int adjustSelection(int setNumber, const QMap<int, QRadioButton*>& buttons);
    // The set chosen by the user; a path form takes the number before the first blank as index.
    void selectPBSet(const QString& entry);
    void selectMethod(bool on, int method);

    SetControls controls;

private:
    std::unique_ptr<Ui::SamImageProperties> form;
};

// The form of raw DEM images; the set combo needs more than one set.
class XPSImageProperties : public SamImageProperties {
    Q_OBJECT

public:
    explicit XPSImageProperties(QWidget* parent);
    ~XPSImageProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;
    QMap<int, QRadioButton*> getCalculationMethodButtons() override;

    Ui::XPSImageProperties* getXpsForm() const { return form.get(); }

public slots:
    void slot_pbSetSelected(const QString& entry);

private:
    std::unique_ptr<Ui::XPSImageProperties> form;
};

// The form of curves along a path (DEM multipoint data), with the spatial image in a mini display.
class PathSpectroscopyProperties : public SamImageProperties {
    Q_OBJECT

public:
    explicit PathSpectroscopyProperties(QWidget* parent);
    ~PathSpectroscopyProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;
    QMap<int, QRadioButton*> getCalculationMethodButtons() override;

    Ui::PathSpectroscopyProperties* getPathForm() const { return form.get(); }

public slots:
    void slot_indexToggled(bool index);
    void slot_lengthToggled(bool length);
    void slot_countsSelected(bool on);
    void slot_countsPerSecSelected(bool on);
    void slot_pbSetSelected(const QString& entry);
    void onMiniDisplayDoubleClicked();

protected:
    void setIndexAbscissa(bool index);
    void selectCountsMode(bool on, int mode);
    // With the stored set (its name's number) and method, when the previewer is a holder.
    void reprocessStored();

    QPixmap defaultMiniDisplayPixmap;

private:
    std::unique_ptr<Ui::PathSpectroscopyProperties> form;
};

// The form of images of a single ESp measurement: colours, overlays and operation positions.
class SemImageProperties : public ImageProperties {
    Q_OBJECT

public:
    explicit SemImageProperties(QWidget* parent);
    ~SemImageProperties() override;

    QWidget* getHeaderWidget() override;
    void setupForm() override;
    void updateProperties() override;

    Ui::SemImageProperties* getForm() const { return form.get(); }

public slots:
    void slot_operationPositionsChecked(bool shown);

private:
    std::unique_ptr<Ui::SemImageProperties> form;
};

}  // namespace Main

#endif
