#ifndef BASE_TABLESET_H
#define BASE_TABLESET_H

#include "Base/Core/Exception.h"

#include <memory>
#include <vector>

namespace Base {

class TablesetException : public Exception {
public:
    explicit TablesetException(const String& message) : Exception(message) { }
    void printToStream(std::wostream& stream) const override;
};

// One integer interval: start, end and step. Text form: "[start,end,step]".
class TablesetTriplet {
public:
    TablesetTriplet(int start, int end, int step) : m_start(start), m_end(end), m_step(step) { }
    virtual ~TablesetTriplet() = default;

    int getStart() const { return m_start; }
    int getEnd() const { return m_end; }
    int getStep() const { return m_step; }
    // (end - start) / step + 1, truncated toward zero; a step of 0 throws MathException.
    int getPoints() const;
    std::unique_ptr<TablesetTriplet> clone() const;
    String toString() const;

private:
    int m_start;
    int m_end;
    int m_step;
};

// A list of triplets. Text form: "(" and the triplets' texts, then ")".
class TablesetElement {
public:
    TablesetElement() = default;
    TablesetElement(int start, int end, int step);
    explicit TablesetElement(const std::vector<TablesetTriplet>& triplets) : m_triplets(triplets) { }
    virtual ~TablesetElement() = default;

    int getTripletCount() const { return static_cast<int>(m_triplets.size()); }
    const TablesetTriplet& getTriplet(int index) const;
    void addTriplet(const TablesetTriplet& triplet) { m_triplets.push_back(triplet); }
    std::unique_ptr<TablesetElement> clone() const;
    String toString() const;
    // Appends the triplets of the inside of an element's parentheses; returns true when reading
    // met an error (triplets read before it stay).
    bool setByString(String text);

private:
    friend class Tableset;
    // Reads the triplets of source[begin, end).
    bool readElement(const String& source, size_t begin, size_t end);

    std::vector<TablesetTriplet> m_triplets;
};

// A list of elements; the scan intervals of a parameter. Text form: the elements' texts one
// after another, or "empty".
class Tableset {
public:
    // The flat form of one element: start, stop and step values in three arrays of length n.
    class ContentAsArray {
    public:
        explicit ContentAsArray(int length);
        ContentAsArray(const ContentAsArray& other) = default;
        ContentAsArray& operator=(const ContentAsArray& other) = default;
        virtual ~ContentAsArray() = default;

        // Throws TablesetException once the arrays are full.
        void addTriplet(const TablesetTriplet& triplet);
        void addElement(const TablesetElement& element);
        const int* getStartValues() const { return m_start.data(); }
        const int* getStopValues() const { return m_stop.data(); }
        const int* getStepValues() const { return m_step.data(); }
        int getArrayLength() const { return m_length; }

    private:
        std::vector<int> m_start;
        std::vector<int> m_stop;
        std::vector<int> m_step;
        int m_length;
        int m_fill = 0;
    };

    Tableset() = default;
    Tableset(int start, int end, int step);
    explicit Tableset(const std::vector<TablesetElement>& elements) : m_elements(elements) { }
    virtual ~Tableset() = default;

    int getElementCount() const { return static_cast<int>(m_elements.size()); }
    bool isEmpty() const { return m_elements.empty(); }
    const TablesetElement& getElement(int index) const;
    std::vector<TablesetElement> getElementList() const { return m_elements; }
    int getElementTripletCount(int index) const;
    const TablesetTriplet& getElementTriplet(int elementIndex, int tripletIndex) const;
    void addElement(const TablesetElement& element) { m_elements.push_back(element); }
    void addTriplet(int elementIndex, const TablesetTriplet& triplet);
    std::unique_ptr<Tableset> clone() const;
    String toString() const;
    // Never throws: an unreadable text is reported in the error log and changes nothing.
    void setByString(String text);
    // The flat form of the first element; empty for a tableset without elements.
    std::unique_ptr<ContentAsArray> getContentForDataObjects() const;

private:
    std::vector<TablesetElement> m_elements;
};

}  // namespace Base

#endif
