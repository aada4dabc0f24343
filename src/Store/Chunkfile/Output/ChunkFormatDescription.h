#ifndef STORE_CHUNKFORMATDESCRIPTION_H
#define STORE_CHUNKFORMATDESCRIPTION_H

#include "Base/Core/String.h"

#include <ostream>
#include <vector>

namespace Store {

// One line of a chunk kind's self-description: a base type, a name and how often it stands.
class ChunkFieldDescription {
public:
    // The base types of a result file; the two block codes group the fields between them.
    enum FieldType : int {
        None = 0,
        Int32 = 1,
        Int64 = 2,
        String = 3,
        Double = 4,
        Value = 5,
        ByteArray = 6,
        Signature = 7,
        StartBlock = 8,
        EndBlock = 9
    };

    ChunkFieldDescription();
    ChunkFieldDescription(int type, const Base::String& name);
    ChunkFieldDescription(int type, const Base::String& name, int countField, bool perEntry);

    int getType() const { return m_type; }
    const Base::String& getName() const { return m_name; }
    bool isRepeated() const { return m_repeated; }
    int getCountField() const { return m_countField; }
    bool isPerEntry() const { return m_perEntry; }
    bool isCount() const { return m_isCount; }

    // Only an Int32 can count the entries of a list.
    void markAsCount();

    // The field's line(s) with the indentation before it; blocks change the indentation.
    void render(std::wostream& stream, Base::String& indentation) const;

private:
    int m_type;
    Base::String m_name;
    bool m_repeated;
    int m_countField;
    bool m_perEntry;
    bool m_isCount;
};

// The fields of one chunk kind in three sections. The header section is the chunk header every kind
// shares; no kind has footer fields.
class ChunkFormatDescription {
public:
    using Fields = std::vector<ChunkFieldDescription>;

    ChunkFormatDescription();

    // Both return the new field's index within the body section.
    int addBodyField(int type, const Base::String& name);
    // A count index naming an earlier body field marks that field as the count of the new one.
    int addRepeatedBodyField(int type, const Base::String& name, int countField, bool perEntry);

    const Fields& getHeaderFields() const { return m_header; }
    const Fields& getBodyFields() const { return m_body; }
    const Fields& getFooterFields() const { return m_footer; }

    // Each section starts without indentation.
    static void renderSection(std::wostream& stream, const Fields& fields);
    static Base::String renderSection(const Fields& fields);

    // Header, body and footer one after the other.
    void render(std::wostream& stream) const;
    Base::String toString() const;
    Base::String getHeaderText() const { return renderSection(m_header); }
    Base::String getBodyText() const { return renderSection(m_body); }
    Base::String getFooterText() const { return renderSection(m_footer); }

private:
    Fields m_header;
    Fields m_body;
    Fields m_footer;
};

}  // namespace Store

#endif
