-- Balance formulas of the sample game. The client calls these by name and reads whole numbers
-- back; every price is an (item id, count) pair or a plain crystal count, as each function says.
local CRYSTAL = 1     -- item ids of tables/items.json (ItemId)
local SILVER = 5
local STARDUST = 2

local config = {}

-- Daily refresh counts of the two rotating markets.
config.total_refresh_count = 5
config.total_purple_refresh_count = 3

-- Crystals to skip a wait: one per started minute, at least one; kind 2 (buildings) is cheaper.
function config.TimeCostCrystal(seconds, kind)
  if seconds <= 0 then return 0 end
  local price = (seconds + 59) // 60
  if kind == 2 then price = (price + 1) // 2 end
  return math.max(1, price)
end

-- Gem stones cost ten crystals each; the first result is the item paid with.
function config.GemStoneCostCrystal(count)
  return CRYSTAL, math.max(0, count) * 10
end

-- Daily gem limit grows by five per ten campaign stars.
function config.DailyoGemUpperLimit(stars)
  return 50 + (math.max(0, stars) // 10) * 5
end

-- The first rename is free, later ones cost 100 crystals each.
function config.RenameCost(done)
  if done <= 0 then return CRYSTAL, 0 end
  return CRYSTAL, 100
end

-- Chest slot refreshes: 10 crystals for the first, 10 more for each further one, plus the grade.
function config.SplashTreasureSlot(number, grade)
  return CRYSTAL, 10 * math.max(1, number) + math.max(0, grade)
end

-- Chest slot unlocks: 100 crystals for each slot after the first.
function config.BuyTreasureSlot(slot)
  return CRYSTAL, 100 * math.max(0, slot - 1)
end

-- Scores. Counts arrive as integers, battle values (times, scores, gold) as numbers; the results
-- are floored so that the client reads integers whatever arrives.
-- Campaign score: stars and kills count most; a quick win adds a time bonus.
function config.PveCampaignScore(kind, level, wave, totalWaves, killTime, killScore, stars, goldSpent, goldGained)
  local score = level * 100 + wave * 50 + stars * 300 + math.floor(killScore)
  if wave >= totalWaves and killTime > 0 then
    score = score + math.max(0, 600 - math.floor(killTime))
  end
  return math.floor(score)
end

function config.PveEndlessScore(wave, totalWaves, killTime, killScore)
  return math.floor(wave * 100 + killScore)
end

function config.DungeonsScore(wave, totalWaves, killTime, killScore)
  return math.floor(wave * 80 + killScore)
end

-- Common pieces: every exchange after the fifth costs silver; hero pieces cost twice as much.
function config.exchange_common_piece(heroPieces, number)
  if number <= 5 then return SILVER, 0 end
  local base = 500 * (number - 5)
  if heroPieces then base = base * 2 end
  return SILVER, base
end

-- Surplus items turn into stardust: skins are worth most.
function config.GetStardust(kind)
  local amounts = { [2] = 1, [3] = 2, [5] = 3, [6] = 20 }
  return STARDUST, amounts[kind] or 1
end

-- Workers: 200 crystals, then 100 more for each one bought.
function config.worker_price(bought)
  return CRYSTAL, 200 + 100 * math.max(0, bought)
end

-- Museum exchange: two crystals per item.
function config.ExchangeCrystal(itemId, count)
  return CRYSTAL, 2 * math.max(0, count)
end

-- Market refreshes: free once a day, then 20 crystals more each time.
function config.calc_refresh_black_market(done)
  return 20 * math.max(0, done)
end

function config.calc_refresh_purple_market(done)
  return 30 * math.max(0, done)
end

return config
