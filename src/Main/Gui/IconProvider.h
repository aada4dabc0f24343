#ifndef MAIN_GUI_ICONPROVIDER_H
#define MAIN_GUI_ICONPROVIDER_H

#include "Base/Core/String.h"
#include "Base/Threads/Mutex.h"
#include "Base/Threads/ThreadSafety.h"

#include <QFileIconProvider>
#include <QIcon>
#include <QObject>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class ProcessedBrickletData;

namespace Store {
class BrickletDescriptor;
}

namespace Main {

class BrickletDataProvider;

// Every icon of the result-set and bricklet tables: fixed icons per read status, dimension count,
// scan direction and rating, and a thumbnail per bricklet, made in the background by the bricklet
// data provider, rendered here and cached for the process under the bricklet's key.
//
// Lives on the GUI thread. The lock guards the cache and the pending list; no signal is emitted
// while it is held.
class IconProvider : public QObject, public QFileIconProvider {
    Q_OBJECT

public:
    IconProvider();
    ~IconProvider() override;

    // The program's provider, made at the first call; it goes when the application object goes.
    static IconProvider* getInstance();

    // Statuses 0 to 5, and one icon for any other value.
    virtual QIcon getReadStatusIcon(int status) const;
    // 1 to 4 dimensions, and one icon for any other count (also for no descriptor).
    QIcon getDimensionIcon(const Store::BrickletDescriptor* descriptor) const;
    // Scan-direction bit set (1 forward, 2 backward, 4 up, 8 down); empty for a code without picture.
    static QIcon getDirectionIcon(int code);
    // Stars for a rating of 0 to 3; empty for any other rating.
    static QIcon getRatingIcon(int rating);

    // The file spec, for a bricklet embedded in a result file followed by its chunk's position and
    // sequence number.
    static Base::String getCacheKey(const Store::BrickletDescriptor* descriptor);
    bool hasBrickletIcon(const Store::BrickletDescriptor* descriptor) const;
    // The cached thumbnail; else the dimension icon, and one request for the thumbnail is queued.
    QIcon getBrickletIcon(const Store::BrickletDescriptor* descriptor);
    // The thumbnail of processed data, or a fallback icon.
    QIcon createIcon(ProcessedBrickletData* data) const;

    // Withdraw the pending requests of all bricklets, or of one that goes.
    void onExpResultsBeginClear();
    void onExpResultBrickletBeginRemove(const Store::BrickletDescriptor* descriptor);

    BrickletDataProvider* getBrickletDataProvider() const { return provider.get(); }
    int getPendingCount() const;

signals:
    void sig_iconChanged(const Store::BrickletDescriptor* descriptor);

public slots:
    // Takes the data; the icon is made in a later turn of the event loop (see slot_createIcons).
    void slot_brickletDataProcessed(ProcessedBrickletData* data);

private slots:
    // The icons of the data that have come, in their order, for as long as a slice's budget allows;
    // the rest in the next turn of the event loop, so that a burst of finished thumbnails never
    // keeps the GUI thread from its events for long.
    void slot_createIcons();

private:
    void withdraw(const Store::BrickletDescriptor* descriptor, const char* operation)
        KESTRELLE_REQUIRES(lock);
    void createIconOf(std::unique_ptr<ProcessedBrickletData> data);

    std::array<QIcon, 7> readStatusIcons;
    std::array<QIcon, 5> dimensionIcons;
    mutable Base::Mutex lock{true};
    std::map<Base::String, QIcon> cache KESTRELLE_GUARDED_BY(lock);
    std::vector<const Store::BrickletDescriptor*> pending KESTRELLE_GUARDED_BY(lock);
    std::unique_ptr<BrickletDataProvider> provider;
    // GUI thread only: the data waiting for slot_createIcons, and whether a slice is posted.
    std::deque<std::unique_ptr<ProcessedBrickletData>> processed;
    bool slicePosted = false;
};

}  // namespace Main

#endif
