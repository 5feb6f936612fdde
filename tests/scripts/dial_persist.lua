-- A form with a dial saves and loads: every property comes back under its own name (colours as long
-- integers), saving and loading leave the dial at its MinValue, and stored values a setter would refuse
-- load as the default.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Saved", width = 3000, height = 3000}
local d = f:add("KVDIAL.KvDialCtrl.1", "Dial1", {left = 150, top = 150, width = 1500, height = 1500})
local set = {
  BorderStyle = 2, BorderColor = 0x00112233, DialColor = 0x00FFFF00, DialRadius = 70, Direction = 1,
  IndicatorColor = 0x0000C000, IndicatorStyle = 2, IndicatorInner = 20, MinDegrees = 0, MaxDegrees = 720,
  MinValue = 10, MaxValue = 109, Steps = 50, Ticks = 24, TickMarkColor = 0x00808080, WrapAround = true,
  Caption = "Volume",
}
for name, v in pairs(set) do d[name] = v end
d.Value = 80
local changes = 0
function Dial1_ChangeValue() changes = changes + 1 end

local path = check.scratch("dial.frm")
f:save(path)
check.eq(d.Value, 10, "saving returns the value to MinValue")
check.eq(changes, 1, "with one ChangeValue")
local text = io.open(path):read("a")
for _, line in ipairs{"Begin KVDIAL.KvDialCtrl.1 Dial1", "IndicatorColor = 49152", "DialColor = 16776960",
                      "MaxDegrees = 720", "MinValue = 10", "WrapAround = -1", "Caption = \"Volume\""} do
  check.contains(text, line, "form text")
end
f:close()

local g = app.load(path)
local e = g:find("Dial1")
for name, v in pairs(set) do check.eq(e[name], v, "loaded " .. name) end
check.eq(e.Value, 10, "a loaded dial starts at MinValue")

-- A form file written by hand with values no setter would take.
local bad = check.scratch("bad.frm")
local out = io.open(bad, "w")
out:write([[
VERSION 1.00
Begin Quillon.Form Bad
   ClientWidth = 3000
   ClientHeight = 3000
   Begin KVDIAL.KvDialCtrl.1 Odd
      Left = 150
      Top = 150
      Width = 1500
      Height = 1500
      BorderStyle = 7
      DialRadius = 300
      Direction = -2
      IndicatorInner = 101
      IndicatorStyle = 9
      MaxDegrees = -40
      MinDegrees = -1
      MinValue = 50
      MaxValue = 20
      NeedleWidth = 0
      Steps = -3
      Ticks = -1
      TickMarkWidth = -5
      WallPaper = 4
      Value = 9999
   End
End
]])
out:close()
local h = app.load(bad)
local o = h:find("Odd")
local expect = {BorderStyle = 0, DialRadius = 90, Direction = 0, IndicatorInner = 65, IndicatorStyle = 1, MaxDegrees = 585,
                MinDegrees = 315, MinValue = 50, MaxValue = 50, NeedleWidth = 1, Steps = 101, Ticks = 11, TickMarkWidth = 1,
                WallPaper = 0, Value = 50}
for name, v in pairs(expect) do check.eq(o[name], v, "repaired " .. name) end
h:show()
h:close()
g:close()
