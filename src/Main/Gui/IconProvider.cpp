#include "Main/Gui/IconProvider.h"

#include "Main/Application/MainLog.h"
#include "Main/Processing/ProcessedBrickletData.h"
#include "Main/Strings/StringConversions.h"
#include "Main/Thumbnails/BrickletDataProvider.h"
#include "Main/Thumbnails/ThumbnailCreator.h"

#include "Base/Core/Exception.h"
#include "Base/Logging/LogManager.h"
#include "Base/Threads/ThreadPool.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/DataReader/BrickletReadEvent.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>

// Has to stand at global scope and ahead of the registration in the constructor.
Q_DECLARE_METATYPE(Store::BrickletReadEvent)

namespace Main {

namespace {

// How long one slice of icons may keep the GUI thread from its event loop: a curve's or an
// image's thumbnail takes some milliseconds to render and scale.
constexpr std::chrono::milliseconds iconSliceBudget(15);

// The picture at its size and at 24 x 24.
void addIconSizes(QIcon& icon, const QPixmap& pixmap)
{
    icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    // The small copy is forced into a square, so a 128 x 64 picture loses its proportions.
    icon.addPixmap(pixmap.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), QIcon::Normal, QIcon::Off);
}

QIcon iconOf(const char* resource)
{
    return QIcon(QString::fromLatin1(resource));
}

QString iconFileName(const Store::BrickletDescriptor* descriptor)
{
    // Log messages use this name, some of them inside exception handlers, so a failure here yields
    // an empty name instead of another exception.
    try {
        return descriptor != nullptr ? toQString(descriptor->getFileName()) : QString();
    } catch (...) {
        return QString();
    }
}

IconProvider*& iconProviderInstance()
{
    // Returned by reference, so that creation and deletion work on the same pointer.
    static IconProvider* instance = nullptr;
    return instance;
}

void deleteIconProviderInstance()
{
    delete iconProviderInstance();
    // This routine is registered both with Qt and with atexit; the null pointer turns a second run
    // into a no-op.
    iconProviderInstance() = nullptr;
}

}  // namespace

IconProvider::IconProvider() : QObject(nullptr), provider(std::make_unique<BrickletDataProvider>())
{
    setObjectName(QString::fromLatin1(metaObject()->className()));
    // A queued connection can carry an argument only if its type is registered.
    qRegisterMetaType<Store::BrickletReadEvent>("Store::BrickletReadEvent");
    connect(provider.get(), &BrickletDataProvider::sig_brickletDataProcessed, this,
            &IconProvider::slot_brickletDataProcessed);
    // The position is the read status, 0 to 5; the last picture, at index 6, serves any other
    // value. Reordering the list changes what getReadStatusIcon returns.
    const std::array<const char*, 7> statusImages{
        ":/Images/QuorvexDoc.png",        ":/Images/QuorvexDoc-inProgress.png", ":/Images/QuorvexDoc-aborted.png",
        ":/Images/QuorvexDoc-ok.png",     ":/Images/QuorvexDoc-partial.png",    ":/Images/QuorvexDoc-error.png",
        ":/Images/QuorvexDoc-unknown.png"};
    for (size_t i = 0; i < statusImages.size(); ++i) {
        addIconSizes(readStatusIcons[i], QPixmap(QString::fromLatin1(statusImages[i])));
    }
    const std::array<const char*, 5> dimensionImages{":/Images/BrickletDoc-1D.png", ":/Images/BrickletDoc-2D.png",
                                                     ":/Images/BrickletDoc-3D.png", ":/Images/BrickletDoc-4D.png",
                                                     ":/Images/BrickletDoc-unknown.png"};
    // The large size of each icon is painted onto one canvas in turn, which is not cleared between.
    QPixmap canvas(128, 128);
    canvas.fill(Qt::transparent);
    for (size_t i = 0; i < dimensionImages.size(); ++i) {
        const QPixmap image(QString::fromLatin1(dimensionImages[i]));
        addIconSizes(dimensionIcons[i], image);
        {
            QPainter painter(&canvas);
            // Centres the picture without scaling: one 48 pixels wide starts at x = 40.
            painter.drawPixmap((128 - image.width()) / 2, (128 - image.height()) / 2, image);
        }
        dimensionIcons[i].addPixmap(canvas, QIcon::Normal, QIcon::Off);
    }
}

IconProvider::~IconProvider()
{
    // Done in the body, while the lock, the cache and the queue still exist for anything that
    // reaches this object as the provider stops. Left to member destruction, the queue would go
    // before the provider, as it is declared after it.
    provider->stop();
    provider.reset();
}

IconProvider* IconProvider::getInstance()
{
    IconProvider*& instance = iconProviderInstance();
    if (instance == nullptr) {
        // A process that exits without destroying its application object would otherwise wait
        // forever in the pool's destructor for the provider's thread: the pool is made first, so
        // that the exit handler registered after it runs before it is destroyed.
        Base::ThreadPool::getInstance();
        instance = new IconProvider();
        // Its pictures and the provider's threads must go before the application object.
        qAddPostRoutine(deleteIconProviderInstance);
        // The static registers the exit handler once per process, even if the provider is deleted
        // and made again; the Qt routine above is added for each new instance.
        static const bool exitHandler = std::atexit(deleteIconProviderInstance) == 0;
        static_cast<void>(exitHandler);
    }
    return instance;
}

QIcon IconProvider::getReadStatusIcon(int status) const
{
    return readStatusIcons[status >= 0 && status <= 5 ? static_cast<size_t>(status) : 6];
}

QIcon IconProvider::getDimensionIcon(const Store::BrickletDescriptor* descriptor) const
{
    int count = 0;
    try {
        count = descriptor != nullptr ? descriptor->getDimensionCount() : 0;
    } catch (...) {
        count = 0;
    }
    // Two dimensions give index 1; a count of 0 or 5, a null descriptor or an exception gives
    // index 4.
    return dimensionIcons[count >= 1 && count <= 4 ? static_cast<size_t>(count - 1) : 4];
}

QIcon IconProvider::getDirectionIcon(int code)
{
    // The code is a sum of direction bits: 13 = 8 + 4 + 1 is forward with up and down. Sums
    // without an entry, such as 9, yield an empty icon.
    static const std::map<int, QIcon> icons{
        {1, iconOf(":/Images/Fwd.png")},
        {2, iconOf(":/Images/Bwd.png")},
        {3, iconOf(":/Images/FwdBwd.png")},
        {4, iconOf(":/Images/Up.png")},
        {5, iconOf(":/Images/FwdOnly-UpOnly.png")},
        {6, iconOf(":/Images/BwdOnly-UpOnly.png")},
        {7, iconOf(":/Images/FwdBwd-UpOnly.png")},
        {8, iconOf(":/Images/Down.png")},
        {12, iconOf(":/Images/UpDown.png")},
        {13, iconOf(":/Images/FwdOnly-UpDown.png")},
        {14, iconOf(":/Images/BwdOnly-UpDown.png")},
        {15, iconOf(":/Images/FwdBwd-UpDown.png")},
    };
    const auto found = icons.find(code);
    return found != icons.end() ? found->second : QIcon();
}

QIcon IconProvider::getRatingIcon(int rating)
{
    static const std::array<QIcon, 4> icons{iconOf(":/Images/Stars-0-3.png"), iconOf(":/Images/Stars-1-3.png"),
                                            iconOf(":/Images/Stars-2-3.png"), iconOf(":/Images/Stars-3-3.png")};
    return rating >= 0 && rating <= 3 ? icons[static_cast<size_t>(rating)] : QIcon();
}

Base::String IconProvider::getCacheKey(const Store::BrickletDescriptor* descriptor)
{
    Base::String key = descriptor->getFileSpec();
    const Store::DSPFInChunkBricklet* chunk = descriptor->getChunkBricklet();
    // Bricklets embedded in one file share its file spec and would overwrite each other's icons
    // without the suffix. Position 512 and sequence number 3 append "-512-3". The descriptor must
    // not be null.
    if (descriptor->isEmbedded() && chunk != nullptr) {
        key += L"-";
        key += std::to_wstring(chunk->getReadPosition());
        key += L"-";
        key += std::to_wstring(chunk->getBrickletSeqNumber());
    }
    return key;
}

bool IconProvider::hasBrickletIcon(const Store::BrickletDescriptor* descriptor) const
{
    Base::MutexWrapper guard(lock);
    try {
        // Also true when a fallback icon was cached because no thumbnail could be made.
        return cache.count(getCacheKey(descriptor)) != 0;
    } catch (...) {
        return false;
    }
}

int IconProvider::getPendingCount() const
{
    Base::MutexWrapper guard(lock);
    // A request counts until its icon is made, not just until its data arrive.
    return static_cast<int>(pending.size());
}

QIcon IconProvider::getBrickletIcon(const Store::BrickletDescriptor* descriptor)
{
    Base::MutexWrapper guard(lock);
    try {
        const Base::String key = getCacheKey(descriptor);
        const auto cached = cache.find(key);
        if (cached != cache.end()) {
            BASE_TRACE(getPackageName(), Base::Success,
                       L"IconProvider: Return existing icon for >" << descriptor->getFileName() << L"<");
            return cached->second;
        }
        // Tables may ask for the same icon at each repaint; this check keeps that to one request
        // per descriptor.
        if (std::find(pending.begin(), pending.end(), descriptor) == pending.end()) {
            // Entered before the request goes out, because createIconOf drops data whose
            // descriptor is not in this list.
            pending.push_back(descriptor);
            provider->enqueueRequest(
                new ProcessedBrickletData(const_cast<Store::BrickletDescriptor*>(descriptor), nullptr, false));
        }
        return getDimensionIcon(descriptor);
    } catch (...) {
        BASE_ERRLOG(getPackageName(), Base::Error,
                    L"IconProvider: Exception while searching for bricklet icon - bricklet removed.");
        return dimensionIcons[4];
    }
}

void IconProvider::slot_brickletDataProcessed(ProcessedBrickletData* data)
{
    if (data == nullptr) {
        return;
    }
    // The queue takes ownership of the raw pointer here.
    processed.emplace_back(data);
    // One posted slice serves all data that arrive before it runs.
    if (!slicePosted) {
        slicePosted = true;
        // The slot is looked up by name at run time, so renaming it means changing this string
        // too.
        QMetaObject::invokeMethod(this, "slot_createIcons", Qt::QueuedConnection);
    }
}

void IconProvider::slot_createIcons()
{
    // Cleared first, so that data arriving from now on can post a slice of their own.
    slicePosted = false;
    const auto end = std::chrono::steady_clock::now() + iconSliceBudget;
    while (!processed.empty()) {
        // Taken out of the queue before the icon is made, since sig_iconChanged may run code that
        // clears or extends the queue.
        std::unique_ptr<ProcessedBrickletData> data = std::move(processed.front());
        processed.pop_front();
        createIconOf(std::move(data));
        // Checked after each icon, so a slice makes at least one. With 6 ms per icon it stops
        // after the third, at 18 ms, and posts the rest.
        if (!processed.empty() && std::chrono::steady_clock::now() >= end) {
            slicePosted = true;
            QMetaObject::invokeMethod(this, "slot_createIcons", Qt::QueuedConnection);
            return;
        }
    }
}

void IconProvider::createIconOf(std::unique_ptr<ProcessedBrickletData> owned)
{
    ProcessedBrickletData* data = owned.get();
    const Store::BrickletDescriptor* changed = nullptr;
    {
        Base::MutexWrapper guard(lock);
        try {
            const Store::BrickletDescriptor* descriptor = data->getBrickletDescriptor();
            const auto found = std::find(pending.begin(), pending.end(), descriptor);
            // Data whose request was withdrawn in the meantime are dropped here without an icon or
            // a signal.
            if (found != pending.end()) {
                const QIcon icon = createIcon(data);
                // A fallback icon from createIcon is stored as well, so a bricklet whose thumbnail
                // failed is not requested again.
                cache[getCacheKey(descriptor)] = icon;
                pending.erase(std::find(pending.begin(), pending.end(), descriptor));
                changed = descriptor;
            }
        } catch (...) {
            BASE_ERRLOG(getPackageName(), Base::Error,
                        L"IconProvider: No processed bricklet data for further processing");
        }
    }
    // Emitted after the lock is released and the icon is cached, so a receiver can call
    // getBrickletIcon and find it.
    if (changed != nullptr) {
        emit sig_iconChanged(changed);
    }
}

QIcon IconProvider::createIcon(ProcessedBrickletData* data) const
{
    if (data == nullptr || data->getBrickletDescriptor() == nullptr) {
        BASE_ERRLOG(getPackageName(), Base::Error, L"IconProvider: No processed bricklet data for further processing");
        return dimensionIcons[4];
    }
    const Store::BrickletDescriptor* descriptor = data->getBrickletDescriptor();
    const QString fileName = iconFileName(descriptor);
    // Stays null if there are no data, if rendering throws or if the creator returns nothing; all
    // three end in the dimension icon below.
    QPixmap pixmap;
    if (data->hasData()) {
        try {
            ThumbnailCreator creator;
            pixmap = creator.providePixmap(data);
        } catch (...) {
            BASE_ERRLOG(getPackageName(), Base::Error,
                        L"IconProvider: Exception while creating icon for >" << fileName.toStdWString() << L"< ");
            pixmap = QPixmap();
        }
    }
    if (pixmap.isNull()) {
        BASE_ERRLOG(getPackageName(), Base::Error,
                    L"IconProvider: Cannot provide pixmap for >" << fileName.toStdWString()
                                                                 << L"< - failed to create icon");
        return getDimensionIcon(descriptor);
    }
    QIcon icon;
    addIconSizes(icon, pixmap);
    return icon;
}

void IconProvider::withdraw(const Store::BrickletDescriptor* descriptor, const char* operation)
{
    BASE_TRACE(getPackageName(), Base::Info,
               objectName().toStdWString() << L"::" << operation << L"(): Remove bricklet entry for "
                                           << iconFileName(descriptor).toStdWString());
    // Both callers hold the lock and have stopped the reading before they get here. The request,
    // the pending entry and any waiting data go together, so nothing keeps the address.
    provider->dequeueRequest(descriptor);
    pending.erase(std::remove(pending.begin(), pending.end(), descriptor), pending.end());
    // Data that came for it and wait for their icon go too: another bricklet made later at the
    // same address must not get this one's picture.
    processed.erase(std::remove_if(processed.begin(), processed.end(),
                                   [descriptor](const std::unique_ptr<ProcessedBrickletData>& data) {
                                       return data->getBrickletDescriptor() == descriptor;
                                   }),
                    processed.end());
}

void IconProvider::onExpResultsBeginClear()
{
    Base::MutexWrapper guard(lock);
    // Whatever waits for its icon names a bricklet that goes now.
    processed.clear();
    if (pending.empty()) {
        return;
    }
    // One stop of the reading serves every request withdrawn after it.
    provider->stopReading();
    while (!pending.empty()) {
        // Each pass removes at least the front entry, so the loop ends. The pointer is passed by
        // value and stays usable while the list shrinks. Nothing is pending afterwards, so reading
        // is not resumed.
        withdraw(pending.front(), "onExpResultsBeginClear");
    }
}

void IconProvider::onExpResultBrickletBeginRemove(const Store::BrickletDescriptor* descriptor)
{
    Base::MutexWrapper guard(lock);
    // Removing a bricklet without a pending request leaves the reading of the others undisturbed.
    if (std::find(pending.begin(), pending.end(), descriptor) == pending.end()) {
        return;
    }
    provider->stopReading();
    withdraw(descriptor, "onExpResultBrickletBeginRemove");
    // The other pending thumbnails would otherwise wait for the next request of another bricklet,
    // which a window that shows only pending rows never makes.
    if (!pending.empty()) {
        provider->resumeReading();
    }
}

}  // namespace Main
