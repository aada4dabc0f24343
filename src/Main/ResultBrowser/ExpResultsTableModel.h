#ifndef MAIN_RESULTBROWSER_EXPRESULTSTABLEMODEL_H
#define MAIN_RESULTBROWSER_EXPRESULTSTABLEMODEL_H

#include "Main/Bridge/ExpResultsListener.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

namespace Store {
class ExpResultManager;
}

namespace Main {

class IconProvider;

// One row per result set of the store, in the order the store announced them, with twelve columns
// of facts read from the set whenever they are asked for. Follows the store through the bridge; the
// announcements of removal reach it before the store frees a set, so it never holds a freed one.
// GUI thread only.
class ExpResultsTableModel : public QAbstractTableModel, public ExpResultsListenerImpl {
    Q_OBJECT

public:
    enum FieldIds {
        Id_ExpResult_FileName = 0,
        Id_ExpResult_FilePath,
        Id_ExpResult_FileSpec,
        Id_ResultFile_ReadStatus,
        Id_ResultFile_CntBricklets,
        Id_ExpResult_hasFavourites,
        Id_ExpResult_Name,
        Id_ExpResult_User,
        Id_ExpResult_Channels,
        Id_ExpResult_TimeStamp,
        Id_ExpResult_Version,
        Id_ExpResult_FileCreator
    };
    Q_ENUM(FieldIds)

    explicit ExpResultsTableModel(QObject* parent = nullptr);
    ~ExpResultsTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Removes the rows and their result sets from the store; all rows: the whole store at once.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // Column 0 of the set's row; invalid (with a trace) when it is not listed.
    QModelIndex indexFor(const Store::ExpResult* expResult) const;
    void updateBrickletCount(const Store::ExpResult* expResult);

    void onExpResultAdded(const Store::ExpResult& expResult) override;
    void onExpResultStatusChanged(const Store::ExpResult& expResult) override;
    void onExpResultBeginRemove(const Store::ExpResult& expResult) override;
    void onExpResultsBeginClear() override;
    void onExpResultBrickletAdded(const Store::BrickletDescriptor& bricklet) override;
    // Each set's count changes once for the run.
    void expResultBrickletsAdded(const std::vector<Store::ExpResultsEvent>& events) override;
    void onExpResultBrickletRemoved(Base::String fileSpec, const Store::ExpResult& expResult) override;
    void onExpResultBrickletsCleared(const Store::ExpResult& expResult) override;

    // The HTML table of BrickletTableRole.
    static QString createBrickletTable(const Store::ExpResult& expResult);

public slots:
    void changeRowCount();

signals:
    void rowCountChanged(int cnt);

private:
    void initData();
    void appendRow(const Store::ExpResult* expResult);
    int findRow(const Store::ExpResult* expResult) const;
    void removeAllRows();
    QVariant displayData(const Store::ExpResult& expResult, int column) const;
    QIcon readStatusIcon(int status) const;
    Base::String traceName() const;

    Store::ExpResultManager* m_manager;
    std::vector<const Store::ExpResult*> m_rows;
    IconProvider* m_iconProvider = nullptr;
};

}  // namespace Main

#endif
