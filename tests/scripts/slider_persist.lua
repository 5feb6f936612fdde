-- A form with a 2-D slider saves and loads under the slider's own lower-case names, each written
-- once; pictures come back; stored values a setter would refuse load as its rule or the default.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")
local pictures = dofile(arg[0]:match("^(.*/)") .. "support/pictures.lua")

local f = app.form{name = "Kept", width = 3000, height = 3000}
local s = f:add("ZB2SLID.ZB2SlidCtrl.1", "Pad", {left = 150, top = 150, width = 1500, height = 1200})
local dir = check.scratch("")
s.PictureButton = app.loadPicture(pictures.bmp(dir .. "knob.bmp", 12, 12, 0x00FFFF))
local order = {{"XMin", 5}, {"YMin", 10}, {"XMax", 300}, {"YMax", 40}, {"XValue", 120}, {"YValue", 30}, {"XLargeUp", 7},
               {"YLargeUp", 8}, {"XLargeDown", 9}, {"YLargeDown", 11}, {"XSmallUp", 2}, {"YSmallUp", 3}, {"XSmallDown", 4},
               {"YSmallDown", 6}, {"MouseAction", 1}, {"Autosize", false}, {"WallPaper", 2}}
local set = {}
for _, c in ipairs(order) do
  s[c[1]] = c[2]
  set[c[1]] = c[2]
end

local path = check.scratch("slider.frm")
f:save(path)
f:close()
local text = io.open(path):read("a")
for _, name in ipairs{"xmin", "ymin", "xmax", "ymax", "xValue", "yValue", "xLargeUp", "yLargeUp", "xLargeDown",
                      "yLargeDown", "xSmallUp", "ySmallUp", "xSmallDown", "ySmallDown", "MouseAction", "Autosize",
                      "WallPaper", "MousePointer", "MouseIcon", "PictureSlide", "PictureButton", "PictureMask"} do
  local _, count = text:gsub("\n%s*" .. name .. " = ", "")
  check.eq(count, 1, name .. " written once")
end

local changes = 0
function Pad_Change() changes = changes + 1 end
local g = app.load(path)
local t = g:find("Pad")
for name, v in pairs(set) do check.eq(t[name], v, "loaded " .. name) end
check.eq(t.PictureButton.Width > 0, true, "the button picture came back")
g:show()
check.eq(changes, 0, "loading is not a change")
g:close()

local bad = check.scratch("bad.frm")
local out = io.open(bad, "w")
out:write([[
VERSION 1.00
Begin Quillon.Form Bad
   ClientWidth = 3000
   ClientHeight = 3000
   Begin ZB2SLID.ZB2SlidCtrl.1 Odd
      Left = 150
      Top = 150
      Width = 1500
      Height = 1200
      xmin = -4
      ymin = 50
      xmax = 0
      ymax = 20
      xValue = 500
      yValue = -3
      xLargeUp = -1
      ySmallDown = -9
      MousePointer = 77
   End
End
]])
out:close()
local h = app.load(bad)
local o = h:find("Odd")
local expect = {XMin = 0, YMin = 50, XMax = 100, YMax = 100, XValue = 100, YValue = 50, XLargeUp = 10, YSmallDown = 1, MousePointer = 0}
for name, v in pairs(expect) do check.eq(o[name], v, "repaired " .. name) end
h:show()
h:close()
