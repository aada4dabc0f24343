#ifndef MAIN_RESULTBROWSER_EXPPARAMETERSOBJECT_H
#define MAIN_RESULTBROWSER_EXPPARAMETERSOBJECT_H

#include <QObject>

namespace Store {
class ExpParameters;
class ExperimentStructureImpl;
}  // namespace Store

namespace Main {

// One bricklet's parameter collections on their way to the parameter views (inside a QVariant as a
// QObject pointer). Holds references into the store only: nothing is owned, nothing freed. Whoever
// receives a new one owns the object itself.
class ExpParametersObject : public QObject {
    Q_OBJECT

public:
    ExpParametersObject(const Store::ExpParameters* elParameters, const Store::ExperimentStructureImpl* structure,
                        int regionIndex, const Store::ExpParameters* axisParameters);
    ~ExpParametersObject() override;

    const Store::ExpParameters* getExpElParameters() const { return m_elParameters; }
    const Store::ExperimentStructureImpl* getExpStructureSnapshot() const { return m_structure; }
    const Store::ExperimentStructureImpl* getExpStructure() const { return m_structure; }
    // -1 for none.
    int getESpRegionIndex() const { return m_regionIndex; }
    int getRegionIndex() const { return m_regionIndex; }
    const Store::ExpParameters* getAxisParameters() const { return m_axisParameters; }

private:
    const Store::ExpParameters* m_elParameters;
    const Store::ExperimentStructureImpl* m_structure;
    int m_regionIndex;
    const Store::ExpParameters* m_axisParameters;
};

}  // namespace Main

#endif
