-- The marquee's caption on virtual time: one space's width per tick to the left, out on the left and
-- back in from the right; to the right with Direction 1; standing at the left edge with Style 2.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local WHITE = 0xFFFFFF
-- The form is no larger than the control: every pixel read captures the whole form.
local f = app.form{name = "Ticker", width = 1500, height = 750}
-- 100 x 50 pixels; the caption rectangle is the face less 5 pixels: (5, 5) to (95, 45).
local m = f:add("KVMQ200.KvMarqueeCtrl.1", "M", {left = 0, top = 0, width = 1500, height = 750})
m.CaptionTop, m.CaptionLeft, m.CaptionRight, m.CaptionBottom = 0, 0, 0, 0
m.TextColor, m.TextFillColor = 0, WHITE
m.Caption = "WW"
f:show()

-- Leftmost and rightmost inked column of the caption rectangle, nil when it shows no text. The
-- caption is centred vertically: its capitals cross the rows around the middle, 22 to 28.
local function inked(x)
  for y = 22, 28 do
    if f:pixel(x, y) ~= WHITE then return true end
  end
  return false
end
local function span()
  local lo, hi
  for x = 5, 94 do
    if inked(x) then lo = x break end
  end
  if not lo then return nil end
  for x = 94, lo, -1 do
    if inked(x) then hi = x break end
  end
  return lo, hi
end

-- The text moved in the direction's sense. The end watched is the trailing one (the right end going
-- left, the left end going right), which only the far edge clips; while that end is still held at
-- the edge the text enters from, the leading end is watched instead.
local function moved(before, lo, hi, sense)
  if sense < 0 then
    if before[2] >= 93 then return lo < before[1] end
    return hi < before[2]
  end
  if before[1] <= 6 then return hi > before[2] end
  return lo > before[1]
end

local function tick()
  app.advance(900)
  return span()
end

-- Forwards: leftwards each tick until it has left, then in again from the right.
local last = nil
local left, back = false, false
for i = 1, 120 do
  local lo, hi = tick()
  if lo and not left then
    if last then check.eq(moved(last, lo, hi, -1), true, ("tick %d moves left (%d..%d after %d..%d)"):format(i, lo, hi, last[1], last[2])) end
    last = {lo, hi}
  elseif not lo and last then
    left = true
  elseif lo and left then
    check.eq(lo > 60, true, "re-enters from the right, at " .. lo)
    back = true
    break
  end
end
check.eq(left and back, true, "the caption scrolled out on the left and came back")

-- Backwards: rightwards until it has left, then in again from the left.
m.Direction = 1
last, left, back = nil, false, false
for i = 1, 120 do
  local lo, hi = tick()
  if lo and not left then
    if last then check.eq(moved(last, lo, hi, 1), true, ("tick %d moves right"):format(i)) end
    last = {lo, hi}
  elseif not lo and last then
    left = true
  elseif lo and left then
    check.eq(hi < 40, true, "re-enters from the left, ending at " .. hi)
    back = true
    break
  end
end
check.eq(left and back, true, "the caption scrolled out on the right and came back")

-- Style 2: the caption stands at the left edge while ticks go on.
m.Style = _SCapCPic
local first = tick()
check.eq(first ~= nil and first <= 8, true, "static caption at the left edge")
for _ = 1, 3 do check.eq(tick(), first, "still there") end

-- Interval 0: nothing moves any more.
m.Style = _MCapCPic
m.Interval = 0
app.pump()
local before = span()
app.advance(10000)
check.eq(span(), before, "interval 0 stops the caption")
f:close()
