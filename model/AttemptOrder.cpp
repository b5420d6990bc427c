/*
 * Builds one student's order from a seed. TestOrder gives identity permutations and ShuffledOrder
 * shuffles them with a private generator. TAttemptOrder then maps shown positions and letters back
 * to the test's own indices.
 */
#include "model/AttemptOrder.h"

#include <numeric>
#include <utility>

namespace {

// SplitMix64: small, fast, and defined to the bit.
class Generator
{
public:
    explicit Generator(uint64_t seed) : m_state(seed) {}

    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform in [0, bound), without the bias of a bare remainder.
    uint64_t Below(uint64_t bound)
    {
        // limit is the largest multiple of bound not above UINT64_MAX. Values at or above it are
        // drawn again, so every remainder is equally likely. For bound 3, limit is UINT64_MAX and
        // only that one value is redrawn. bound must be nonzero.
        const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        uint64_t value = 0;
        do
            value = Next();
        while (value >= limit);
        return value % bound;
    }

private:
    uint64_t m_state;
};

std::vector<int> Identity(size_t count)
{
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// Fisher–Yates.
void Shuffle(std::vector<int>& order, Generator& generator)
{
    // Walks from the end, swapping slot i-1 with a uniform slot in [0, i). Orders of zero or one
    // entries are left as they are.
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[generator.Below(i)]);
}

} // namespace

int TAttemptOrder::ShownAnswer(int question, int answer) const
{
    const std::vector<int>& shown = Answers[question];
    for (size_t d = 0; d < shown.size(); ++d)
        if (shown[d] == answer)
            return static_cast<int>(d);
    return -1;
}

TAttemptOrder TestOrder(const std::vector<TAskedQuestion>& asked)
{
    TAttemptOrder order;
    order.Questions = Identity(asked.size());
    for (const TAskedQuestion& question : asked)
        order.Answers.push_back(Identity(question.Answers.size()));
    return order;
}

TAttemptOrder ShuffledOrder(const std::vector<TAskedQuestion>& asked, uint64_t seed)
{
    TAttemptOrder order = TestOrder(asked);
    Generator generator(seed);
    // Questions are drawn first, then each question's answers in the test's order. Changing this
    // order of draws changes the order every stored seed reproduces.
    Shuffle(order.Questions, generator);
    for (std::vector<int>& answers : order.Answers)
        Shuffle(answers, generator);
    return order;
}
