/*
 * Keeps a quad tree in step with a list of towers and turns its query results back into units.
 * Init must come first, then Update after changes, then queries. Queries return candidates near
 * the rectangle, not an exact overlap.
 */
#include "battle/sim/quadtree/QuadTreeManager.h"

#include <cstdint>

#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitProperty.h"

void QuadTreeManager::Init(int32_t mapX, int32_t mapY, int32_t mapLeft, int32_t mapDown) {
    const Fix64 x = Fix64(mapLeft) + Fix64(mapX) / Fix64(2);
    const Fix64 y = Fix64(mapDown) + Fix64(mapY) / Fix64(2);
    const Fix64 width = Fix64(mapX) + Fix64(2);
    const Fix64 height = Fix64(mapY) + Fix64(2);
    towerQuadTree = std::make_unique<QuadTree>(XRect(x, y, width, height), 0, 0, 6);
    towerQuadTree->Spare = &m_spare;
    // Forgetting the old list makes the next Update fill the new, empty tree even if no tower has
    // moved.
    m_inserted.clear();
}

void QuadTreeManager::Update(const std::vector<Unit*>& towers) {
    if (!towerQuadTree) return;
    // Most frames nothing changed: compared with the last rebuild's bodies first.
    size_t same = 0;
    for (Unit* tower : towers) {
        if (!tower || !tower->Prop) continue;
        if (same >= m_inserted.size() || !(m_inserted[same] == Inserted{tower->Prop, tower->Prop->Pos()})) {
            // SIZE_MAX cannot equal the stored count, so a mismatch forces a rebuild. A shorter
            // list does too: 2 matches against 3 stored bodies differ.
            same = SIZE_MAX;
            break;
        }
        ++same;
    }
    if (same == m_inserted.size()) return;
    m_next.clear();
    for (Unit* tower : towers)
        if (tower && tower->Prop) m_next.push_back({tower->Prop, tower->Prop->Pos()});
    towerQuadTree->Clear();
    for (const Inserted& body : m_next) towerQuadTree->Insert(body.body);
    std::swap(m_inserted, m_next);
}

std::vector<Unit*> QuadTreeManager::RetrieveTowers(const XRect& rect) const {
    std::vector<Unit*> result;
    RetrieveTowers(rect, result);
    return result;
}

void QuadTreeManager::RetrieveTowers(const XRect& rect, std::vector<Unit*>& towers) const {
    towers.clear();
    if (!towerQuadTree) return;
    // This scratch list is shared by const queries, so two queries on one manager must not overlap
    // in time.
    m_bodies.clear();
    towerQuadTree->Retrieve(rect, m_bodies);
    // Every body the manager stores is a unit property.
    for (IQuadTreeBody* body : m_bodies) towers.push_back(static_cast<UnitProperty*>(body)->unit());
}
