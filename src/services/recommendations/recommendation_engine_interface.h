#pragma once

// The made-for-you mix as the store drives it. The RecommendationEngine implements it.
class RecommendationEngineInterface
{
public:
    virtual ~RecommendationEngineInterface() = default;

    virtual bool mixEmpty() const = 0;
    virtual bool mixStale() const = 0;
    virtual bool building() const = 0;
    // Rebuilds the mix in the background; the rebuild resets the history's listen count.
    virtual void refresh() = 0;
};
