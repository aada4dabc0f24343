#ifndef STORE_DSPFPARAMETERWRITER_H
#define STORE_DSPFPARAMETERWRITER_H

namespace Base {
class Value;
}

namespace Store {

class DSPFResultOutFile;

// Writes experiment-element parameter values into a result file by their value type (the encoding
// of ParameterValueLayout): codes 1 to 5 as a plain Value, 6 and 7 as move vectors, 9 as a table
// set and 10 as an x/y pair.
class DSPFParameterWriter {
public:
    virtual ~DSPFParameterWriter();

    // Throws ResultStoreException "Unknown parameter data type >t< ..." for a type that cannot be
    // stored and "Unsupported value type >1364541764< ..." for a raw value given as a plain value;
    // nothing is written then.
    void writeParameterValue(int valueType, const Base::Value* value, DSPFResultOutFile& file) const;
    void writeParameterValue(int valueType, const Base::Value& value, DSPFResultOutFile& file) const;
    // 0 for a type that cannot be stored, after the warning "Parameters of type >t< cannot be stored
    // in a DSPF file".
    int getParameterValueLength(int valueType, const Base::Value* value) const;
    int getParameterValueLength(int valueType, const Base::Value& value) const;
};

}  // namespace Store

#endif
