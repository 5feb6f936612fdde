-- The 2-D slider's values: refused and ignored settings, clamping, the ranges pulling the values
-- along, Change once per change, keys with and without Ctrl and at the ranges' ends.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Values", width = 3000, height = 3000}
local s = f:add("ZB2SLID.ZB2SlidCtrl.1", "Pad", {left = 150, top = 150, width = 1500, height = 1200})
f:show()
local changes = 0
function Pad_Change() changes = changes + 1 end
local function counted(fn) changes = 0; fn(); return changes end

-- Negative values and pictures other than bitmaps are refused; a max not above the min is ignored.
for _, name in ipairs{"XMin", "YMin", "XMax", "YMax", "XValue", "YValue", "XLargeUp", "YLargeUp", "XLargeDown",
                      "YLargeDown", "XSmallUp", "YSmallUp", "XSmallDown", "YSmallDown"} do
  local before = s[name]
  check.errorNumber(function() s[name] = -1 end, 380, name .. " = -1")
  check.eq(s[name], before, name .. " kept")
end
local pictures = dofile(arg[0]:match("^(.*/)") .. "support/pictures.lua")
local icon = pictures.ico(check.scratch("knob.ico"), 16, 16, 0xFF)
check.errorNumber(function() s.PictureButton = app.loadPicture(icon) end, 380, "an icon as button")
check.errorNumber(function() s.MousePointer = 16 end, 380, "MousePointer = 16")
s.XMin = 10
s.XMax = 10
check.eq(s.XMax, 100, "XMax equal to XMin is ignored")
s.XMax = 5
check.eq(s.XMax, 100, "XMax below XMin is ignored")
s.XMin = 0

-- Values are clamped into their ranges, and the ranges pull the values along; Change follows each
-- change of the pair once, and not a set that changes nothing.
local cases = {
  {"XValue", 500, "XValue", 100, 1},
  {"XValue", 100, "XValue", 100, 0},
  {"YValue", 40, "YValue", 40, 1},
  {"YMin", 60, "YValue", 60, 1},
  {"YMin", 0, "YValue", 60, 0},
  {"XMax", 50, "XValue", 50, 1},
  {"XMax", 100, "XValue", 50, 0},
  {"YMax", 30, "YValue", 30, 1},
}
for i, c in ipairs(cases) do
  check.eq(counted(function() s[c[1]] = c[2] end), c[5], ("case %d: Change count"):format(i))
  check.eq(s[c[3]], c[4], ("case %d: %s = %d gives %s"):format(i, c[1], c[2], c[3]))
end
s.YMax = 100

-- Keys: arrows by the small steps, page keys by the large ones (Ctrl for x), clamped at the ends.
s.XSmallUp, s.XSmallDown, s.YSmallUp, s.YSmallDown = 2, 3, 4, 5
s.XLargeUp, s.XLargeDown, s.YLargeUp, s.YLargeDown = 20, 30, 40, 50
local PGUP, PGDN, LEFT, UP, RIGHT, DOWN, HOME, END = 0x21, 0x22, 0x25, 0x26, 0x27, 0x28, 0x24, 0x23
local keys = {
  {50, 50, RIGHT, 0, 52, 50, 1}, {50, 50, LEFT, 0, 47, 50, 1}, {50, 50, DOWN, 0, 50, 54, 1}, {50, 50, UP, 0, 50, 45, 1},
  {50, 50, PGUP, 0, 50, 0, 1}, {50, 50, PGDN, 0, 50, 90, 1}, {50, 50, PGUP, 2, 20, 50, 1}, {50, 50, PGDN, 2, 70, 50, 1},
  {0, 0, LEFT, 0, 0, 0, 0}, {0, 0, UP, 0, 0, 0, 0}, {99, 100, RIGHT, 0, 100, 100, 1}, {100, 97, PGDN, 0, 100, 100, 1},
  {50, 50, HOME, 0, 50, 50, 0}, {50, 50, END, 0, 50, 50, 0},
}
for i, c in ipairs(keys) do
  s.XValue, s.YValue = c[1], c[2]
  check.eq(counted(function() app.key(s, "press", c[3], c[4]) end), c[7], ("key case %d: Change count"):format(i))
  check.eq(s.XValue, c[5], ("key case %d: XValue"):format(i))
  check.eq(s.YValue, c[6], ("key case %d: YValue"):format(i))
end
f:close()
