/*
 * Smoke test: reads one clause mixing a variable, a partial list, a string, a quoted atom, a big
 * integer and a float, then checks the writer's text.
 */
#include <gtest/gtest.h>

#include "logica/hbvs.h"
#include "logica/prolog.h"
#include "logica/umg.h"

namespace quilvar {
namespace {

TEST(Humo, LeeYEscribe) {
    auto l = prolog::leer_texto("p(X, [a,b|T], \"s\", 'hello world', 123456789012345678901234567890, 1.0e10).");
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(prolog::escribir_q(l->t, l->nombres),
              "p(X,[a,b|T],\"s\",'hello world',123456789012345678901234567890,10000000000.0)");
}

}  // namespace
}  // namespace quilvar
