// The layout of a finished SLD tree: every node's horizontal offset from its parent, so that
// every parent lies midway between its outermost children and no two nodes of one depth are
// closer than one unit. Nodes are points; units become pixels in the build driver.
//
// Subtrees are summed up by their extents (the leftmost and rightmost position per depth),
// packed against each other once from the left and once from the right, and the two
// placements are averaged.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "motor/sld.h"

namespace quilvar {

// The offset of every node, indexed by node number - 1 (numbers are pre-order 1..n); the
// root's is 0.0. Runs without recursion, in time about linear in the size of the tree.
[[nodiscard]] std::vector<double> design(const nodo_sld& raiz, std::size_t numero_nodos);

namespace detail {

// One (left, right) pair per depth, the subtree's own root first.
using extension = std::vector<std::pair<double, double>>;

[[nodiscard]] extension moveextent(extension e, double d);
[[nodiscard]] extension mergeP(const extension& a, const extension& b);
[[nodiscard]] extension mergelist(const std::vector<extension>& es);
[[nodiscard]] double fit(const extension& a, const extension& b);
[[nodiscard]] std::vector<double> fitlistl(const std::vector<extension>& es);
[[nodiscard]] std::vector<double> fitlistr(const std::vector<extension>& es);
[[nodiscard]] double mean(double x, double y);
[[nodiscard]] std::vector<double> fitlist(const std::vector<extension>& es);
// Adds d to the offset of node `numero`.
void movetree(std::vector<double>& desplazamientos, int numero, double d);
// The plain recursive method, as a reference for `design`: fills the offsets of the subtree
// and gives its extent. Recursion makes it fit for small trees only.
[[nodiscard]] extension designP(const nodo_sld& nodo, std::vector<double>& desplazamientos);

}  // namespace detail

}  // namespace quilvar
