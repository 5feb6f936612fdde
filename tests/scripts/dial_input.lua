-- Turning the dial by hand: keys at both ends with and without WrapAround (also clockwise), page
-- keys on a multi-turn dial, presses that turn it, a release outside that undoes the press, a click
-- in the arc's gap, Steps = 2, and ReadOnly.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Turn", width = 3000, height = 3000}
local d = f:add("KVDIAL.KvDialCtrl.1", "Knob", {left = 150, top = 150, width = 1500, height = 1500})
f:show()

local log = {}
local function record(s) log[#log + 1] = s end
function Knob_ChangeValue(v) record("change " .. v) end
function Knob_MaxLimit() record("max") end
function Knob_MinLimit() record("min") end
function Knob_KeyDown(code, shift) record(("down %d %d"):format(code, shift)) end
function Knob_KeyUp(code, shift) record(("up %d %d"):format(code, shift)) end
function Knob_ClickIn(x, y) record(("in %d,%d"):format(x, y)) end
function Knob_ClickOut() record("out") end
local function events() local s = table.concat(log, "|"); log = {}; return s end

-- Left and Up raise the value, Right and Down lower it; past an end they report the limit and, with
-- WrapAround, come round to the other end. Clockwise dials count the same way.
local LEFT, UP, RIGHT, DOWN = 0x25, 0x26, 0x27, 0x28
local keys = {
  {start = 100, key = LEFT, wrap = false, cw = 0, value = 100, log = "max|change 100|down 37 0"},
  {start = 100, key = UP, wrap = true, cw = 0, value = 0, log = "max|change 0|down 38 0"},
  {start = 0, key = RIGHT, wrap = false, cw = 0, value = 0, log = "min|change 0|down 39 0"},
  {start = 0, key = DOWN, wrap = true, cw = 0, value = 100, log = "min|change 100|down 40 0"},
  {start = 100, key = LEFT, wrap = true, cw = 1, value = 0, log = "max|change 0|down 37 0"},
  {start = 0, key = RIGHT, wrap = true, cw = 1, value = 100, log = "min|change 100|down 39 0"},
  {start = 40, key = LEFT, wrap = false, cw = 1, value = 41, log = "change 41|down 37 0"},
}
for i, c in ipairs(keys) do
  d.WrapAround = c.wrap
  d.Direction = c.cw
  d.Value = c.start
  log = {}
  app.key(d, "down", c.key)
  check.eq(d.Value, c.value, "key case " .. i)
  check.eq(events(), c.log, "key case " .. i .. " events")
end
d.Direction = 0
d.WrapAround = false

-- Releases are the dial's own: one KeyUp each, with Shift as 1.
app.key(d, "up", LEFT, 1)
check.eq(events(), "down 16 1|up 37 1|up 16 0", "key releases fire KeyUp once, Shift as 1")

-- Home, End and the page keys on a single turn go to the ends; on a dial of two turns the page keys
-- move by the values of one turn.
local pages = {
  {{0, 100, 315, 585}, 50, 0x21, 100}, {{0, 100, 315, 585}, 50, 0x22, 0},
  {{0, 100, 315, 585}, 50, 0x23, 100}, {{0, 100, 315, 585}, 50, 0x24, 0},
  {{0, 99, 0, 720}, 0, 0x21, 50}, {{0, 99, 0, 720}, 70, 0x21, 99}, {{0, 99, 0, 720}, 70, 0x22, 20}, {{0, 99, 0, 720}, 30, 0x22, 0},
}
for i, c in ipairs(pages) do
  d.MinValue, d.MaxValue, d.MinDegrees, d.MaxDegrees = c[1][1], c[1][2], c[1][3], c[1][4]
  d.Value = c[2]
  app.key(d, "press", c[3])
  check.eq(d.Value, c[4], "page case " .. i)
end
d.MinValue, d.MaxValue, d.MinDegrees, d.MaxDegrees = 0, 100, 315, 585

-- The mouse: a press turns the dial to the step under it, ClickIn follows; the press is undone when
-- the button comes up outside the dial. The client area is 100 x 100 with its centre at (50, 50).
d.Value = 0
log = {}
app.mouse(d, "down", 50, 10)
check.eq(d.Value, 50, "a press at the top turns to 50")
check.eq(events(), "change 50|in 50,10", "ChangeValue, then ClickIn")
app.mouse(d, "move", 15, 50)
check.eq(d.Value, 83, "dragged to the left (225 of 270 degrees)")
app.mouse(d, "up", 2, 2)
check.eq(d.Value, 0, "released outside the dial: back to the value at the press")

-- A click in the arc's gap (below the centre) changes nothing; a click beside the disc is ClickOut.
d.Value = 30
log = {}
app.mouse(d, "click", 50, 90)
check.eq(d.Value, 30, "a click in the gap keeps the value")
check.eq(events(), "in 50,90", "only ClickIn")
app.mouse(d, "click", 2, 2)
check.eq(events(), "out", "outside the ellipse: ClickOut")
check.eq(d.Value, 30, "and no change")

-- Two steps: only the ends can be chosen.
d.Steps = 2
for _, c in ipairs{{30, 20, 100}, {70, 20, 0}, {10, 70, 100}, {90, 70, 0}} do
  app.mouse(d, "click", c[1], c[2])
  check.eq(d.Value, c[3], ("Steps = 2, click at %d,%d"):format(c[1], c[2]))
end
d.Steps = 101

-- ReadOnly: mouse and keys leave the value alone.
d.ReadOnly = true
d.Value = 30
app.mouse(d, "click", 50, 10)
app.key(d, "press", 0x23)
check.eq(d.Value, 30, "ReadOnly")
f:close()

-- A ChangeValue handler that closes the form under a press or a key: the dial stops at once.
for _, action in ipairs{function(d) app.mouse(d, "down", 50, 10) end, function(d) app.key(d, "down", 0x25) end} do
  local g = app.form{name = "Gone", width = 3000, height = 3000}
  local k = g:add("KVDIAL.KvDialCtrl.1", "Gone1", {left = 0, top = 0, width = 1500, height = 1500})
  g:show()
  local closed = 0
  function Gone1_ChangeValue() closed = closed + 1; g:close() end
  action(k)
  check.eq(closed, 1, "the form closed from ChangeValue")
end
