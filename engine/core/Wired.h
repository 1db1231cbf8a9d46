#pragma once
// The parts of a component that its builder hands it: the labels, pictures and objects it
// drives and the colours it uses. A component keeps them as its own fields, under their own
// names, and takes them all at once with Bind().

namespace engine {

template <typename P>
struct Wired : P {
    using Parts = P;
    void Bind(const Parts& parts) { static_cast<Parts&>(*this) = parts; }
};

}  // namespace engine
