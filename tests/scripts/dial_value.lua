-- The dial's value: where the indicator points, the range errors and the ignored settings, the
-- coupling of MinValue and MaxValue, and what a ChangeValue handler may do.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Dials", width = 3000, height = 3000}
local d = f:add("KVDIAL.KvDialCtrl.1", "Dial1", {left = 150, top = 150, width = 1500, height = 1500})
f:show()
d.Caption = ""
d.Ticks = 0
d.DialVisible = false
d.IndicatorColor = 0x0000FF

-- The indicator (a circle midway between 65 % and 80 % of the radius) as seen on the form: the dial's
-- centre is (60, 60) in form pixels, its radius 50.
local function red(x, y) return f:pixel(x, y) == 0x0000FF end
local function pointsTo(degrees)
  local a = math.rad(degrees)
  return red(60 + math.floor(math.cos(a) * 36), 60 - math.floor(math.sin(a) * 36))
end

local directions = {
  {value = 0, degrees = 315, what = "0 to the lower right"},
  {value = 50, degrees = 90, what = "50 straight up"},
  {value = 100, degrees = 225, what = "100 to the lower left"},
}
for _, c in ipairs(directions) do
  d.Value = c.value
  check.eq(pointsTo(c.degrees), true, c.what)
  check.eq(pointsTo(c.degrees + 180), false, c.what .. ", not the opposite side")
end
d.Direction = 1
d.Value = 0
check.eq(pointsTo(225), true, "clockwise: 0 to the lower left")
d.Value = 100
check.eq(pointsTo(315), true, "clockwise: 100 to the lower right")
d.Direction = 0
d.MaxValue = 0
check.eq(d.Value, 0, "the value follows the max down")
check.eq(pointsTo(315), true, "max = min: the indicator at MinDegrees")
d.MaxValue = 100

-- Range errors keep the old value; ignored settings keep it silently.
d.Value = 40
local refused = {
  {"Value", 101}, {"Value", -1}, {"BorderStyle", 3}, {"DialBorderStyle", 2}, {"DialRadius", 101},
  {"Direction", 2}, {"IndicatorInner", -1}, {"IndicatorOuter", 101}, {"IndicatorStyle", 3}, {"Steps", 0},
  {"TickMarkInner", 101}, {"TickMarkOuter", -1}, {"TickMarkWidth", -1}, {"Ticks", -1}, {"WallPaper", 3},
  {"MousePointer", 16},
}
for _, c in ipairs(refused) do
  local before = d[c[1]]
  check.errorNumber(function() d[c[1]] = c[2] end, 380, c[1] .. " = " .. c[2])
  check.eq(d[c[1]], before, c[1] .. " kept")
end
local ignored = {{"MaxDegrees", -1, 585}, {"MinDegrees", -90, 315}, {"NeedleWidth", 0, 1}, {"PicAlignment", 3, 0}, {"PicVAlignment", -1, 0}}
for _, c in ipairs(ignored) do
  d[c[1]] = c[2]
  check.eq(d[c[1]], c[3], c[1] .. " = " .. c[2] .. " is ignored")
end

-- MinValue and MaxValue pull each other and the value along.
local coupling = {
  {set = {"MaxValue", -10}, expect = {MinValue = -10, MaxValue = -10, Value = -10}},
  {set = {"MaxValue", 100}, expect = {MinValue = -10, MaxValue = 100, Value = -10}},
  {set = {"MinValue", 20}, expect = {MinValue = 20, MaxValue = 100, Value = 20}},
  {set = {"MinValue", 150}, expect = {MinValue = 150, MaxValue = 150, Value = 150}},
}
for _, c in ipairs(coupling) do
  d[c.set[1]] = c.set[2]
  for name, v in pairs(c.expect) do check.eq(d[name], v, c.set[1] .. " = " .. c.set[2] .. ": " .. name) end
end
d.MinValue = 0
d.MaxValue = 100

-- ChangeValue follows every set; its handler may change the value, which is then kept in range and
-- shown, without a second event.
local events = {}
function Dial1_ChangeValue(v)
  events[#events + 1] = v
  if v == 70 then return 5000 end
  if v == 60 then return 30 end
end
for _, c in ipairs{{60, 30}, {70, 100}, {10, 10}} do
  events = {}
  d.Value = c[1]
  check.eq(d.Value, c[2], "ChangeValue handler on " .. c[1])
  check.eq(#events, 1, "one ChangeValue for " .. c[1])
end
d.Value = 70
check.eq(pointsTo(225), true, "the indicator shows the value the handler gave")
f:close()

-- AutoSize: the dial takes its picture's size, whole even past 65536 himetric units (2478 pixels).
local pictures = dofile(arg[0]:match("^(.*/)") .. "support/pictures.lua")
local g = app.form{name = "Sized", width = 3000, height = 3000}
local a = g:add("KVDIAL.KvDialCtrl.1", "Auto", {left = 0, top = 0, width = 1500, height = 1500})
g:show()
local dir = check.scratch("")
for _, size in ipairs{{30, 20}, {2500, 4}} do
  a.Picture = app.loadPicture(pictures.bmp(dir .. "p" .. size[1] .. ".bmp", size[1], size[2], 0x336699))
  a.AutoSize = true
  g:pixel(0, 0) -- paints, and the dial sizes itself
  check.eq(a.Width, size[1] * 15, "AutoSize width for " .. size[1] .. " pixels")
  check.eq(a.Height, size[2] * 15, "AutoSize height for " .. size[1] .. " pixels")
  a.AutoSize = false
end
check.errorNumber(function() a.Picture = app.loadPicture(pictures.ico(dir .. "i.ico", 16, 16, 0xFF)) end, 380, "an icon as Picture")
g:close()
