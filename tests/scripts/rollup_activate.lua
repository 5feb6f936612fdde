-- Two roll-up panels on one form take turns being active like windows (events and caption pixels);
-- the system-menu box comes with ControlBox; Close from the system menu hides and disables a panel,
-- which the program can show again.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Panels", width = 9000, height = 6000}
-- Caption bars at form y 20 + 3 .. 20 + 22; A from x 20, B from x 300.
local a = f:add("KVROLLUP.KvRollupCtrl.1", "A", {left = 300, top = 300, width = 3000, height = 2250})
local b = f:add("KVROLLUP.KvRollupCtrl.1", "B", {left = 4500, top = 300, width = 3000, height = 2250})
a.Caption, b.Caption = "One", "Two"
f:show()

local events = {}
local function log(e) return function() events[#events + 1] = e end end
A_Activate, A_Deactivate, A_Close = log("A+"), log("A-"), log("A close")
B_Activate, B_Deactivate = log("B+"), log("B-")
local function take()
  local s = table.concat(events, " ")
  events = {}
  return s
end

local Y = 30
local function captionA() return f:pixel(80, Y) end
local function captionB() return f:pixel(360, Y) end
local inactive = captionA()
check.eq(captionB(), inactive, "both captions start alike")

app.mouse(a, "click", 60, -12)
check.eq(take(), "A+", "clicking A's caption activates it")
check.eq(a.Active, true, "A active")
local active = captionA()
check.eq(active ~= inactive, true, "A's caption drawn active")
check.eq(captionB(), inactive, "B stays inactive")

app.mouse(b, "click", 60, -12)
check.eq(take(), "A- B+", "clicking B deactivates A, then activates B")
check.eq(a.Active, false, "A no longer active")
check.eq(b.Active, true, "B active")
check.eq(captionA(), inactive, "A's caption inactive again")
check.eq(captionB(), active, "B's caption active")

-- The system-menu box: the caption's left end changes with ControlBox.
local function leftEnd() return f:pixel(27, Y) end
local plain = leftEnd()
a.ControlBox = true
app.pump()
check.eq(leftEnd() ~= plain, true, "ControlBox draws the system-menu box")

-- Close from the system menu: Close fires, the panel is hidden and disabled.
app.mouse(a, "click", 5, -12)
app.key(a, "press", "C")
check.eq(take():find("A close", 1, true) ~= nil, true, "Close fired")
check.eq(a.Visible, false, "closed panel hidden")
check.eq(a.Enabled, false, "closed panel disabled")
a.Enabled, a.Visible = true, true
app.pump()
check.eq(captionA() == active or captionA() == inactive, true, "shown again with its caption")
f:close()
