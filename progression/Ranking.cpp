/*
 * Keeps the leaderboard order in one static list. Joining rows and score changes raise a flag, and
 * the next late update sorts the list and announces the result. Until then readers see the old
 * order with new rows at the end.
 */
#include "progression/Ranking.h"

#include <algorithm>
#include <locale>

#include "engine/content/ComponentRegistry.h"
#include "progression/RankedPlayer.h"

namespace VLGameplay
{
namespace
{
// The user's culture decides how names compare; a machine without a usable one compares by
// character codes.
const std::collate<char>& NameCollation()
{
    // Built once, at first use. The static locale also keeps alive the facet whose reference is
    // returned.
    static const std::locale culture = [] {
        try
        {
            return std::locale("");
        }
        catch (const std::exception&)
        {
            return std::locale::classic();
        }
    }();
    return std::use_facet<std::collate<char>>(culture);
}
} // namespace

void Ranking::RegisterType() { engine::ComponentRegistry::Instance().Register<Ranking>("VLGameplay.Ranking"); }

void Ranking::OnLateUpdate()
{
    if (!m_scoreChanged) return;
    // Stable, so rows that compare equal keep their places instead of swapping between sorts.
    std::stable_sort(s_ranking.begin(), s_ranking.end(), &Ranking::Compare);
    SendRankingChangedEvent();
    m_scoreChanged = false;
}

void Ranking::RegisterElement(RankedPlayer* player)
{
    // A row entered twice would leave one pointer behind, since Forget erases only the first
    // match.
    if (!player || std::find(s_ranking.begin(), s_ranking.end(), player) != s_ranking.end()) return;
    s_ranking.push_back(player);
    m_scoreChanged = true;
}

void Ranking::DeregisterElement(RankedPlayer* player) { Forget(player); }

void Ranking::Forget(RankedPlayer* player)
{
    auto it = std::find(s_ranking.begin(), s_ranking.end(), player);
    if (it != s_ranking.end()) s_ranking.erase(it);
}

void Ranking::ScoreChanged()
{
    if (Ranking* ranking = Instance()) ranking->m_scoreChanged = true;
}

int Ranking::CompareOrder(const RankedPlayer* x, const RankedPlayer* y)
{
    // Negative means x ranks first: 30 against 20 gives -1. Comparing instead of subtracting
    // avoids integer overflow.
    if (x->Points() != y->Points()) return x->Points() > y->Points() ? -1 : 1;
    if (x == y) return 0;
    if (x->IsLocalPlayer() != y->IsLocalPlayer()) return x->IsLocalPlayer() ? -1 : 1;
    const std::string& a = x->Name();
    const std::string& b = y->Name();
    // Descending: the name that sorts later comes first.
    return -NameCollation().compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

// Equal rows must give false here, as the sort requires a strict ordering.
bool Ranking::Compare(const RankedPlayer* x, const RankedPlayer* y) { return CompareOrder(x, y) < 0; }
} // namespace VLGameplay
