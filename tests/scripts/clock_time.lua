-- The clock on a form, on virtual time: Hour -1 follows the system clock, a set hour runs on from
-- there (with the borrow when the shown minute is ahead), change events fire once per change and never
-- on the first tick, Interval 0 stops the ticks and a negative one is refused.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

app.setTime{year = 2026, month = 12, day = 12, hour = 14, min = 20, sec = 30}
local f = app.form{name = "T", width = 3000, height = 1500}
local c = f:add("KVCL200.KvClockCtrl.1", "Clock1", {left = 0, top = 0, width = 1800, height = 600})
f:show()

local counts = {hour = 0, minute = 0, second = 0}
function Clock1_ChangeHour() counts.hour = counts.hour + 1 end
function Clock1_ChangeMinute() counts.minute = counts.minute + 1 end
function Clock1_ChangeSecond() counts.second = counts.second + 1 end

-- A clock ticks every 900 ms (nine tenths of its 1000 ms interval).
app.advance(900)
check.eq(c.Hour, 14, "Hour -1 shows the system hour")
check.eq(c.Minute, 20, "system minute")
check.eq(c.Second, 30, "system second")
check.eq(counts.second, 0, "no change event on the first tick")

app.setTime{year = 2026, month = 12, day = 12, hour = 9, min = 41, sec = 0}
app.advance(900)
check.eq(c.Hour, 9, "the clock follows the system clock")
check.eq(counts.hour, 1, "hour changed once")
check.eq(counts.minute, 1, "minute changed once")

-- Setting the hour at 14:20:30 puts the clock 9 hours back; a minute later it shows 05:21:30.
app.setTime{year = 2026, month = 12, day = 12, hour = 14, min = 20, sec = 30}
app.advance(900)
c.Hour = 5
app.advance(60000)
check.eq(c.Hour, 5, "hour after a minute")
check.eq(c.Minute, 21, "minute after a minute")
check.eq(c.Second, 30, "second after a minute")

-- A shown minute above the system minute borrows an hour: at 14:20:31 showing 14:25 is 23 h 55 min ahead.
c.Hour = 14
c.Minute = 25
app.advance(2700)
check.eq(c.Hour, 14, "borrowed hour")
check.eq(c.Minute, 25, "borrowed minute")

-- Over ten ticks from 13:59:58 every second is seen once and each change fires once.
c.Hour = -1
c.Minute = -1
c.Second = -1
app.setTime{year = 2026, month = 12, day = 12, hour = 13, min = 59, sec = 58}
c.Interval = 1000          -- joins again: the next tick is 900 ms away
app.advance(900)
counts = {hour = 0, minute = 0, second = 0}
app.advance(8100)
check.eq(counts.second, 9, "second changes")
check.eq(counts.minute, 1, "minute changes")
check.eq(counts.hour, 1, "hour changes")

-- Interval 0 stops every tick; a negative interval is refused and changes nothing.
c.Interval = 0
counts = {hour = 0, minute = 0, second = 0}
app.advance(5000)
check.eq(counts.second, 0, "no ticks with Interval 0")
check.errorNumber(function() c.Interval = -1 end, 380, "negative interval")
check.eq(c.Interval, 0, "interval unchanged")
c.Interval = 2000
app.advance(4000)
check.eq(counts.second >= 2, true, "ticks again")
check.errorNumber(function() c.Hour = 24 end, 380, "hour 24")
check.errorNumber(function() c.AlarmHour = 25 end, 380, "alarm hour 25")
c.AlarmHour = 24
check.eq(c.AlarmHour, 24, "alarm hour 24 is allowed")
f:close()
