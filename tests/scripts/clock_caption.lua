-- The time in a minimised form's caption: 12-hour texts (12:15 am at noon and at midnight, 1:05 pm),
-- analog styles writing as their digital style, and the form's own caption back once restored.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local function at(h, m, s) app.setTime{year = 2026, month = 12, day = 12, hour = h, min = m, sec = s} end

-- Caption mode: a minimised form shows the time before its own caption, and gets it back.
at(12, 15, 0)
local f = app.form{name = "Cap", caption = "Form"}
local c = f:add("KVCL200.KvClockCtrl.1", "Clock1", {width = 1800, height = 600})
c.Style = _Digital12
c.ShowMinimized = true
f:show()
f.windowState = 1
for _, case in ipairs{{12, 15, "12:15 am - Form"}, {0, 15, "12:15 am - Form"}, {13, 5, "1:05 pm - Form"}} do
  at(case[1], case[2], 0)
  app.advance(900)
  check.eq(f.caption, case[3], ("caption at %02d:%02d"):format(case[1], case[2]))
end
c.Style = _Analog24sec
at(13, 5, 9)
app.advance(900)
check.eq(f.caption, "13:05:09 - Form", "an analog clock writes as its digital style")
f.windowState = 0
app.advance(900)
check.eq(f.caption, "Form", "restored form has its caption back")
f:close()
