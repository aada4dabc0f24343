/*
 * Wraps a std::vector of bytes as a Value. The container calls pass straight to that vector, so
 * its rules on ranges and iterator validity apply here too. Copying and assignment duplicate the
 * bytes, while the non-const converter and iterators give direct access to the stored ones.
 */
#ifndef BASE_UCHAR8VECTOR_H
#define BASE_UCHAR8VECTOR_H

#include "Base/Values/Value.h"

#include <vector>

namespace Base {

// A vector of bytes (kind 13) with the container operations of std::vector; its text is the
// number of bytes.
class Uchar8Vector : public Value {
public:
    using Bytes = std::vector<unsigned char>;
    using iterator = Bytes::iterator;
    using const_iterator = Bytes::const_iterator;

    Uchar8Vector() : Value(ValueUchar8Vector) { }
    explicit Uchar8Vector(const Bytes& bytes) : Value(ValueUchar8Vector), m_bytes(bytes) { }
    // Four bytes, the least significant first.
    explicit Uchar8Vector(unsigned int value);
    // The argument's type decides the length: an unsigned char 5 is stored as one byte, while 5u
    // takes the constructor above and becomes 5, 0, 0, 0.
    explicit Uchar8Vector(unsigned char value) : Value(ValueUchar8Vector), m_bytes(1, value) { }
    Uchar8Vector(const Uchar8Vector& other) = default;
    Uchar8Vector& operator=(const Uchar8Vector& other)
    {
        assign(other);
        return *this;
    }
    using Value::operator=;

    void invite(ValueVisitor& visitor) override;
    void const_invite(ConstValueVisitor& visitor) const override;
    std::unique_ptr<Value> clone() const override;
    void assign(const Value& other) override;
    void setValue(const String& text) override;
    void setValue(const Bytes& bytes) { m_bytes = bytes; }
    // Four or two bytes read least significant first; any other length gives 0.
    unsigned int toUint32() const;
    Bytes& toUchar8Vector() override { return m_bytes; }
    const Bytes& toUchar8Vector() const override { return m_bytes; }
    String toString() const override;
    bool isEqual(const Value& other) const override { return m_bytes == other.toUchar8Vector(); }

    unsigned char& at(size_t index) { return m_bytes.at(index); }
    const unsigned char& at(size_t index) const { return m_bytes.at(index); }
    // Unlike at(), this does no range check, and a negative index turns into a huge size_t;
    // callers must keep it within 0 to size() - 1.
    unsigned char& operator[](const int& index) { return m_bytes[static_cast<size_t>(index)]; }
    void push_back(unsigned char byte) { m_bytes.push_back(byte); }
    iterator begin() { return m_bytes.begin(); }
    iterator end() { return m_bytes.end(); }
    const_iterator begin() const { return m_bytes.begin(); }
    const_iterator end() const { return m_bytes.end(); }
    iterator insert(iterator position, unsigned char byte) { return m_bytes.insert(position, byte); }
    void insert(iterator position, size_t count, unsigned char byte) { m_bytes.insert(position, count, byte); }
    // A call with two ints, such as insert(position, 3, 0), also lands here; std::vector then
    // takes them as count and byte because int is no iterator.
    template <class InputIt> void insert(iterator position, InputIt first, InputIt last)
    {
        m_bytes.insert(position, first, last);
    }
    iterator erase(iterator position) { return m_bytes.erase(position); }
    iterator erase(iterator first, iterator last) { return m_bytes.erase(first, last); }
    void clear() { m_bytes.clear(); }
    // Growing adds zero bytes; shrinking drops bytes from the end.
    void resize(size_t count) { m_bytes.resize(count); }
    void resize(size_t count, unsigned char fill) { m_bytes.resize(count, fill); }
    size_t size() const { return m_bytes.size(); }

private:
    Bytes m_bytes;
};

}  // namespace Base

#endif
