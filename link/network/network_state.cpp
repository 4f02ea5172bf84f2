/*
 * Guards the list of found addresses with one mutex, because different threads append, count and
 * clear.
 */
#include "link/network/network_state.h"

namespace qv {

void FoundAddresses::Append(std::uint32_t address) {
    std::lock_guard guard(lock_);
    // Duplicates are kept: a module that answers twice counts as two.
    addresses_.push_back(address);
}

std::size_t FoundAddresses::Count() const {
    std::lock_guard guard(lock_);
    return addresses_.size();
}

std::vector<std::uint32_t> FoundAddresses::Addresses() const {
    std::lock_guard guard(lock_);
    return addresses_;
}

void FoundAddresses::Clear() {
    std::lock_guard guard(lock_);
    addresses_.clear();
}

}  // namespace qv
