-- A form with clocks saves, loads and runs: every clock property comes back, the loaded clocks tick
-- and fire their events.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

app.setTime{year = 2026, month = 12, day = 12, hour = 10, min = 59, sec = 50}
local f = app.form{name = "Clocks", width = 6000, height = 3000}
local d = f:add("KVCL200.KvClockCtrl.1", "Digital", {left = 120, top = 120, width = 2400, height = 600})
d.Style = _Digital24sec
d.TextColor = 0x00123456
d.FontStyle = 2
d.AlarmHour = 11
d.AlarmMinute = 0
d.Interval = 500
local a = f:add("KVCL200.KvClockCtrl.1", "Analog", {left = 2700, top = 120, width = 1500, height = 1500})
a.Style = _Analog12sec
a.HourHandWidth = 6
a.SecondHandLen = 80
a.HourLeft = 10
a.HourWidth = 60
a.ScaleMode = 1
a.ShowMinimized = true

local path = check.scratch("clocks.frm")
f:save(path)
local text = io.open(path):read("a")
check.contains(text, "Begin KVCL200.KvClockCtrl.1 Digital", "form text")
check.contains(text, "HourHandWidth = 6", "form text")
f:close()

local g = app.load(path)
local d2, a2 = g:find("Digital"), g:find("Analog")
for _, name in ipairs{"Style", "TextColor", "FontStyle", "AlarmHour", "AlarmMinute", "AlarmSecond", "Interval"} do
  check.eq(d2[name], ({Style = _Digital24sec, TextColor = 0x00123456, FontStyle = 2, AlarmHour = 11, AlarmMinute = 0,
                       AlarmSecond = -1, Interval = 500})[name], "Digital." .. name)
end
check.eq(d2.Hour, 10, "a clock saved following the system clock still follows it")
check.eq(a2.Style, _Analog12sec, "Analog.Style")
check.eq(a2.HourHandWidth, 6, "Analog.HourHandWidth")
check.eq(a2.SecondHandLen, 80, "Analog.SecondHandLen")
check.eq(a2.ScaleMode, 1, "Analog.ScaleMode")
check.eq(a2.HourLeft, 150, "Analog.HourLeft in twips")
check.eq(a2.HourWidth, 60 * 15 - 14, "Analog.HourWidth in twips")
check.eq(a2.BestFit, false, "Analog.BestFit")
check.eq(a2.ShowMinimized, true, "Analog.ShowMinimized")

-- The loaded form runs.
g:show()
local minutes, alarms = 0, 0
function Digital_ChangeMinute() minutes = minutes + 1 end
function Digital_Alarm() alarms = alarms + 1 end
app.advance(15000)
check.eq(minutes, 1, "the loaded clock ticks into 11:00")
check.eq(alarms, 1, "and its alarm fires")
check.eq(d2.Hour, 11, "shown hour")
g:close()
