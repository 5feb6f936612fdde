-- The alarm fires once each time the shown time comes into its match, never when the clock starts
-- inside the match, and again only after the time has left it.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local function at(h, m, s) app.setTime{year = 2026, month = 12, day = 12, hour = h, min = m, sec = s} end

at(6, 59, 58)
local f = app.form{name = "A"}
local c = f:add("KVCL200.KvClockCtrl.1", "Clock1", {width = 1800, height = 600})
c.AlarmHour = 7
f:show()
local alarms = 0
function Clock1_Alarm() alarms = alarms + 1 end

app.advance(9000)
check.eq(alarms, 1, "once when the hour becomes 7")
at(8, 0, 0)
app.advance(900)
check.eq(alarms, 1, "leaving the match fires nothing")
at(7, 0, 0)
app.advance(900)
check.eq(alarms, 2, "entering it again fires again")

-- A clock that starts inside its match waits for the match to be left and entered again.
at(7, 10, 0)
local g = app.form{name = "B"}
local d = g:add("KVCL200.KvClockCtrl.1", "Clock2", {width = 1800, height = 600})
d.AlarmHour = 7
d.AlarmMinute = -1
d.AlarmSecond = -1
g:show()
local second = 0
function Clock2_Alarm() second = second + 1 end
app.advance(5000)
check.eq(second, 0, "no alarm at start inside the match")
at(6, 59, 59)
app.advance(1800)
check.eq(second, 1, "fires after leaving and entering")

-- An alarm handler may close the form that holds the clock.
at(11, 59, 59)
local h = app.form{name = "C"}
local e = h:add("KVCL200.KvClockCtrl.1", "Clock3", {width = 1800, height = 600})
e.AlarmHour = 12
e.AlarmMinute = 0
h:show()
local closed = 0
function Clock3_Alarm() closed = closed + 1; h:close() end
app.advance(3000)
check.eq(closed, 1, "alarm handler ran once")
app.advance(3000)
check.eq(closed, 1, "nothing ticks after the form is gone")
f:close()
g:close()
