#include "Store/Kestrelle/Views/ViewSnapshot.h"

#include "Store/Chunkfile/Model/ChunkView.h"
#include "Store/Chunkfile/Writing/ViewTypeTable.h"

#include <algorithm>
#include <cstring>

namespace Store {

const std::map<Base::String, uint64_t>& ViewSnapshot::_rViewTypeCodeMap = ViewTypeTable::getInstance().getCodes();

namespace {

const wchar_t* const groupCaptionPrefix = L"VIEW:";

}  // namespace

ViewSnapshot::ViewSnapshotEntry::ViewSnapshotEntry(const ChunkView* view) : m_view(view)
{
    if (view->getChannelID() != 0) {
        return;
    }
    const Base::String caption = view->getCaption();
    const size_t prefixLength = std::wcslen(groupCaptionPrefix);
    if (caption.compare(0, prefixLength, groupCaptionPrefix) == 0) {
        m_members = Base::String(caption.substr(prefixLength)).tokenize(L';', false);
    }
}

int ViewSnapshot::ViewSnapshotEntry::findMember(const Base::String& name) const
{
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (m_members[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

ViewSnapshot::ViewSnapshot() = default;

ViewSnapshot::ViewSnapshot(const ViewSnapshot& other)
{
    copyEntries(other);
}

ViewSnapshot& ViewSnapshot::operator=(const ViewSnapshot& other)
{
    if (this != &other) {
        clear();
        copyEntries(other);
    }
    return *this;
}

ViewSnapshot::~ViewSnapshot() = default;

void ViewSnapshot::copyEntries(const ViewSnapshot& other)
{
    m_entries = other.m_entries;
}

void ViewSnapshot::clear()
{
    m_entries.clear();
}

void ViewSnapshot::addView(const ChunkView* view)
{
    if (view == nullptr) {
        return;
    }
    m_entries[view->getViewName()] = std::make_shared<const ViewSnapshotEntry>(view);
}

std::vector<const ChunkView*> ViewSnapshot::getViewChunks() const
{
    std::vector<const ChunkView*> views;
    for (const auto& entry : m_entries) {
        views.push_back(entry.second->getView());
    }
    return views;
}

std::vector<uint64_t> ViewSnapshot::getViewTypes() const
{
    std::vector<uint64_t> types;
    for (const auto& entry : m_entries) {
        types.push_back(static_cast<uint64_t>(entry.second->getView()->getViewType()));
    }
    return types;
}

Base::String ViewSnapshot::getViewTypeName(uint64_t code)
{
    for (const auto& pair : _rViewTypeCodeMap) {
        if (pair.second == code) {
            return pair.first;
        }
    }
    return L"<unknown>";
}

bool ViewSnapshot::hasViewType(uint64_t code) const
{
    for (const auto& entry : m_entries) {
        if (static_cast<uint64_t>(entry.second->getView()->getViewType()) == code) {
            return true;
        }
    }
    return false;
}

bool ViewSnapshot::hasViewType(const char* letters) const
{
    if (letters == nullptr || std::strlen(letters) < 8) {
        return false;
    }
    uint64_t code = 0;
    for (int i = 0; i < 8; ++i) {
        // Each character as a signed byte, added after the shift.
        code = (code << 8) + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(letters[i])));
    }
    return hasViewType(code);
}

bool ViewSnapshot::hasViewName(const Base::String& viewTypeName) const
{
    const auto found = _rViewTypeCodeMap.find(viewTypeName);
    return found != _rViewTypeCodeMap.end() && hasViewType(found->second);
}

const ChunkView* ViewSnapshot::getViewChunk(const Base::String& viewTypeName) const
{
    const ViewSnapshotEntry* entry = findEntry(viewTypeName);
    return entry == nullptr ? nullptr : entry->getView();
}

Base::String ViewSnapshot::getViewName(const Base::String& viewTypeName) const
{
    const ViewSnapshotEntry* entry = findEntry(viewTypeName);
    return entry == nullptr ? Base::String() : entry->getView()->getViewName();
}

int ViewSnapshot::getAtomicNumber(const Base::String& viewTypeName) const
{
    const ViewSnapshotEntry* group = findEntry(viewTypeName);
    if (group == nullptr) {
        return -1;
    }
    for (const auto& entry : m_entries) {
        const int position = group->findMember(entry.first);
        if (position >= 0) {
            return position;
        }
    }
    return -1;
}

ViewSnapshot* ViewSnapshot::clone(int64_t channelId) const
{
    auto copy = std::make_unique<ViewSnapshot>();
    // The walks are short: a list is cheaper than a set.
    std::vector<const ChunkView*> walked;
    for (const auto& entry : m_entries) {
        const ChunkView* view = entry.second->getView();
        if (view->getChannelID() != channelId) {
            continue;
        }
        copy->m_entries[entry.first] = entry.second;
        // A damaged or odd set of groups may list itself or each other: each walk adds a group once.
        walked.assign(1, view);
        for (const EntryMap::value_type* parent = findParentEntry(entry.first); parent != nullptr;
             parent = findParentEntry(parent->first)) {
            const ChunkView* group = parent->second->getView();
            if (std::find(walked.begin(), walked.end(), group) != walked.end()) {
                break;
            }
            walked.push_back(group);
            copy->m_entries[parent->first] = parent->second;
        }
    }
    return copy.release();
}

const ViewSnapshot::ViewSnapshotEntry* ViewSnapshot::findEntry(const Base::String& viewTypeName) const
{
    const auto code = _rViewTypeCodeMap.find(viewTypeName);
    if (code == _rViewTypeCodeMap.end()) {
        return nullptr;
    }
    for (const auto& entry : m_entries) {
        if (static_cast<uint64_t>(entry.second->getView()->getViewType()) == code->second) {
            return entry.second.get();
        }
    }
    return nullptr;
}

const ViewSnapshot::EntryMap::value_type* ViewSnapshot::findParentEntry(const Base::String& viewName) const
{
    for (const auto& entry : m_entries) {
        if (entry.second->findMember(viewName) >= 0) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace Store
