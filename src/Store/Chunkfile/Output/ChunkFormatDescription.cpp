#include "Store/Chunkfile/Output/ChunkFormatDescription.h"

#include <sstream>

namespace Store {

namespace {

const wchar_t* const onceLabel = L"( 1 time  ) ";

const wchar_t* getRepeatLabel(bool repeated, bool perEntry)
{
    if (!repeated) {
        return onceLabel;
    }
    return perEntry ? L"( n times ) " : L"( 1 to n  ) ";
}

const wchar_t* getTypeLabel(int type)
{
    switch (type) {
    case ChunkFieldDescription::Int32: return L"Int32       ";
    case ChunkFieldDescription::Int64: return L"Int64       ";
    case ChunkFieldDescription::String: return L"String      ";
    case ChunkFieldDescription::Double: return L"Double      ";
    case ChunkFieldDescription::Value: return L"Value       ";
    case ChunkFieldDescription::ByteArray: return L"ByteArray   ";
    case ChunkFieldDescription::Signature: return L"Signature   ";
    case ChunkFieldDescription::StartBlock: return L"Start Block ";
    case ChunkFieldDescription::EndBlock: return L"End Block   ";
    default: return L"";
    }
}

void writeLine(std::wostream& stream, const Base::String& indentation, const wchar_t* repeatLabel, int type,
               const Base::String& name)
{
    stream << indentation << repeatLabel << getTypeLabel(type) << L" : " << name << L'\n';
}

void openBlock(std::wostream& stream, Base::String& indentation, const wchar_t* repeatLabel, const Base::String& name)
{
    writeLine(stream, indentation, repeatLabel, ChunkFieldDescription::StartBlock, name);
    indentation += L"  ";
}

void closeBlock(std::wostream& stream, Base::String& indentation, const wchar_t* repeatLabel, const Base::String& name)
{
    if (indentation.size() <= 2) {
        indentation.clear();
    } else {
        indentation.resize(indentation.size() - 2);
    }
    writeLine(stream, indentation, repeatLabel, ChunkFieldDescription::EndBlock, name);
}

}  // namespace

ChunkFieldDescription::ChunkFieldDescription()
    : m_type(None), m_name(L"Unknown"), m_repeated(false), m_countField(-1), m_perEntry(false), m_isCount(false)
{
}

ChunkFieldDescription::ChunkFieldDescription(int type, const Base::String& name)
    : m_type(type), m_name(name), m_repeated(false), m_countField(-1), m_perEntry(false), m_isCount(false)
{
}

ChunkFieldDescription::ChunkFieldDescription(int type, const Base::String& name, int countField, bool perEntry)
    : m_type(type), m_name(name), m_repeated(true), m_countField(countField), m_perEntry(perEntry), m_isCount(false)
{
}

void ChunkFieldDescription::markAsCount()
{
    if (m_type == Int32) {
        m_isCount = true;
    }
}

void ChunkFieldDescription::render(std::wostream& stream, Base::String& indentation) const
{
    const wchar_t* repeatLabel = getRepeatLabel(m_repeated, m_perEntry);
    switch (m_type) {
    case None: break;
    case StartBlock: openBlock(stream, indentation, repeatLabel, m_name); break;
    case EndBlock: closeBlock(stream, indentation, repeatLabel, m_name); break;
    case ByteArray: {
        // An array is its count and its bytes, shown as a block of its own.
        const Base::String blockName = L"(Array: " + m_name + L" ) ";
        openBlock(stream, indentation, repeatLabel, blockName);
        writeLine(stream, indentation, onceLabel, Int32, L"(ArrayLength)");
        writeLine(stream, indentation, onceLabel, ByteArray, m_name);
        closeBlock(stream, indentation, onceLabel, blockName);
        break;
    }
    default: writeLine(stream, indentation, repeatLabel, m_type, m_name); break;
    }
}

ChunkFormatDescription::ChunkFormatDescription()
{
    m_header.emplace_back(ChunkFieldDescription::Int32, L"ChunkID");
    m_header.emplace_back(ChunkFieldDescription::Int32, L"ChunkLength");
    m_header.emplace_back(ChunkFieldDescription::Int32, L"TimeStamp");
    m_header.emplace_back(ChunkFieldDescription::Int32, L"CreationalReason");
}

int ChunkFormatDescription::addBodyField(int type, const Base::String& name)
{
    m_body.emplace_back(type, name);
    return static_cast<int>(m_body.size()) - 1;
}

int ChunkFormatDescription::addRepeatedBodyField(int type, const Base::String& name, int countField, bool perEntry)
{
    const int index = static_cast<int>(m_body.size());
    if (countField >= 0 && countField < index) {
        m_body[static_cast<size_t>(countField)].markAsCount();
    }
    m_body.emplace_back(type, name, countField, perEntry);
    return index;
}

void ChunkFormatDescription::renderSection(std::wostream& stream, const Fields& fields)
{
    Base::String indentation;
    for (const ChunkFieldDescription& field : fields) {
        field.render(stream, indentation);
    }
}

Base::String ChunkFormatDescription::renderSection(const Fields& fields)
{
    std::wostringstream stream;
    renderSection(stream, fields);
    return stream.str();
}

void ChunkFormatDescription::render(std::wostream& stream) const
{
    renderSection(stream, m_header);
    renderSection(stream, m_body);
    renderSection(stream, m_footer);
    stream.flush();
}

Base::String ChunkFormatDescription::toString() const
{
    std::wostringstream stream;
    render(stream);
    return stream.str();
}

}  // namespace Store
