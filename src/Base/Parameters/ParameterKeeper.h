#ifndef BASE_PARAMETERKEEPER_H
#define BASE_PARAMETERKEEPER_H

namespace Base {

// What a component offers about the parameters it keeps. Only concrete components implement it.
class ParameterKeeper {
public:
    virtual ~ParameterKeeper() = default;

protected:
    ParameterKeeper() = default;
    ParameterKeeper(const ParameterKeeper&) = default;
    ParameterKeeper& operator=(const ParameterKeeper&) = default;
};

}  // namespace Base

#endif
