-- What the clock shows: hand directions and tick marks as pixels, boxes in twips with ScaleMode 1, and
-- HourLeft keeping HourWidth with BestFit turned off.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local function at(h, m, s) app.setTime{year = 2026, month = 12, day = 12, hour = h, min = m, sec = s} end

-- Hands: white face, black hands, a 41 x 41 pixel clock at the form's corner. Tick marks lie 14 to
-- 17 pixels from the centre, so a pixel 9 pixels out belongs to a hand or to nothing.
local g = app.form{name = "Hands", width = 1500, height = 1500}
local a = g:add("KVCL200.KvClockCtrl.1", "Face", {left = 0, top = 0, width = 615, height = 615})
a.FillColor = 0xFFFFFF
a.TextColor = 0
a.MinuteHandLen = 0
a.SecondHandLen = 0
a.HourHandLen = 100
a.HourHandWidth = 1
g:show()
local dirs = {up = {0, -1}, down = {0, 1}, left = {-1, 0}, right = {1, 0}}
local opposite = {up = "down", down = "up", left = "right", right = "left"}
for _, case in ipairs{
  {_Analog24, 12, "down"}, {_Analog24, 18, "left"}, {_Analog24, 0, "up"}, {_Analog24, 6, "right"},
  {_Analog12sec, 18, "down"}, {_Analog12sec, 15, "right"}, {_Analog12sec, 21, "left"}, {_Analog12sec, 12, "up"},
} do
  a.Style = case[1]
  at(case[2], 0, 0)
  app.advance(900)
  local d, o = dirs[case[3]], dirs[opposite[case[3]]]
  local what = ("style %d at %d:00"):format(case[1], case[2])
  check.eq(g:pixel(20 + 9 * d[1], 20 + 9 * d[2]), 0, what .. " points " .. case[3])
  check.eq(g:pixel(20 + 9 * o[1], 20 + 9 * o[2]), 0xFFFFFF, what .. " not " .. opposite[case[3]])
end

-- Tick marks need boxes wider and taller than 23 (hours) and 48 (minutes) pixels.
a.HourHandLen = 0
a.Style = _Analog12
local function blackIn(x0, x1)
  for y = 0, 40 do
    for x = x0, x1 do
      if g:pixel(x, y) == 0 then return true end
    end
  end
  return false
end
a.HourWidth = 23
a.HourHeight = 23
app.advance(900)
check.eq(a.BestFit, false, "moving boxes turns BestFit off")
check.eq(blackIn(0, 40), false, "no hour ticks in a 23-pixel box")
a.HourWidth = 24
a.HourHeight = 24
app.advance(900)
check.eq(blackIn(0, 23), true, "hour ticks in a 24-pixel box")

-- HourLeft moves the box and keeps its width.
a.BestFit = true
check.eq(a.HourWidth, 42, "laid out again: the whole face")
a.HourLeft = 7
check.eq(a.HourLeft, 7, "left")
check.eq(a.HourWidth, 42, "width kept")
check.eq(a.BestFit, false, "BestFit off")

-- ScaleMode 3 -> 1 turns the boxes into twips (15 to the pixel); 1 -> 3 back; 0 -> 3 changes nothing.
a.ScaleMode = 1
check.eq(a.HourLeft, 105, "left in twips")
check.eq(a.HourWidth, 42 * 15 - 14, "width in twips (right - left + 1 of converted edges)")
a.ScaleMode = 3
check.eq(a.HourLeft, 7, "back to pixels")
check.eq(a.HourWidth, 42, "width back")
a.ScaleMode = 0
a.ScaleMode = 3
check.eq(a.HourLeft, 7, "0 -> 3 converts nothing")
g:close()
