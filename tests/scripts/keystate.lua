-- The key state control headless: defaults, captions per KeyStyle, range checks, the set steps and
-- their events, two instances following a Caps Lock press on the process timer (also with Interval
-- 0), a click pressing the key, space inverting Value, and stored values clamped on load.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Locks", width = 6000, height = 3000}
local caps = f:add("KVGKEY.KvgkeyCtrl.1", "Caps", {left = 0, top = 0, width = 1800, height = 450})
local other = f:add("KVGKEY.KvgkeyCtrl.1", "Other", {left = 0, top = 600, width = 1800, height = 450})
f:show()
app.pump()

check.eq(caps.Value, false, "the lock starts off")
check.eq(caps.CaptionOff, "Caps Lock Off", "caption off")
check.eq(caps.CaptionOn, "Caps Lock On", "caption on")
check.eq(caps.Interval, 1000, "Interval")
check.eq(caps.BorderStyle, 2, "rounded border")
check.eq(caps.AutoSize, true, "AutoSize")

-- Captions follow KeyStyle, replacing the program's own.
other.CaptionOn, other.CaptionOff = "mine", "mine too"
local pairs_ = {[1] = {"Num Lock On", "Num Lock Off"}, [2] = {"Insert On", "Insert Off"},
                [3] = {"Scroll Lock On", "Scroll Lock Off"}, [0] = {"Caps Lock On", "Caps Lock Off"}}
for _, k in ipairs{1, 2, 3, 0} do
  other.KeyStyle = k
  check.eq(other.CaptionOn .. "/" .. other.CaptionOff, pairs_[k][1] .. "/" .. pairs_[k][2], "captions of KeyStyle " .. k)
end
check.errorNumber(function() other.KeyStyle = 4 end, 380, "KeyStyle 4")
check.errorNumber(function() other.KeyStyle = -1 end, 380, "KeyStyle -1")
check.errorNumber(function() caps.Interval = -1 end, 380, "Interval -1")

local log = {}
function Caps_Click() log[#log + 1] = "click" end
function Caps_Change() log[#log + 1] = "change " .. tostring(caps.Value) end
function Other_Change() log[#log + 1] = "other " .. tostring(other.Value) end

-- Setting Value: any non-zero is True, the same value again fires nothing, and the key follows.
caps.Value = 5
check.eq(caps.Value, true, "5 stores True")
check.eq(table.concat(log, ","), "click,change true", "Click then Change")
caps.Value = true
check.eq(#log, 2, "True again fires nothing")
app.advance(2100)
check.eq(other.Value, true, "the other instance follows the key set by the first")
caps.Value = false
app.advance(2100)
check.eq(other.Value, false, "and back")

-- A Caps Lock press reaches both instances within two seconds (a timer tick within a second of the last poll is skipped); Interval 0 keeps the timer.
caps.Interval = 0
check.eq(caps.Interval, 0, "Interval 0 stored")
log = {}
app.key(caps, "press", 0x14)
app.advance(2100)
check.eq(caps.Value, true, "Caps follows the press")
check.eq(other.Value, true, "Other follows the press")
check.eq(table.concat(log, ","), "click,change true,other true", "events of the poll")
app.key(caps, "press", 0x14)
app.advance(2100)
check.eq(caps.Value, false, "a second press turns it off")

-- A click presses the key for the user; the next poll brings Value along.
caps.Interval = 250
app.mouse(caps, "click", 10, 10)
check.eq(caps.Value, false, "not before the poll")
app.advance(2100)
check.eq(caps.Value, true, "the click pressed Caps Lock")
check.eq(other.Value, true, "for every instance")
app.mouse(caps, "click", 10, 10)
app.advance(2100)
check.eq(caps.Value, false, "clicked off again")

-- Space inverts Value through the set steps (and the key with it), once.
log = {}
app.focus(caps)
app.key(caps, "press", 0x20)
check.eq(caps.Value, true, "space turned it on")
check.eq(table.concat(log, ","), "click,change true", "one Click and one Change")
app.advance(2100)
check.eq(other.Value, true, "the key followed")
caps.Value = false

-- Stored values out of range load clamped.
local path = check.scratch("locks.frm")
local out = assert(io.open(path, "w"))
out:write([[
VERSION 1.00
Begin Quillon.Form Stored
   ClientWidth = 3000
   ClientHeight = 1500
   Begin KVGKEY.KvgkeyCtrl.1 K
      Width = 1800
      Height = 450
      KeyStyle = 9
      Interval = -5
      CaptionOn = "up"
   End
End
]])
out:close()
local g = app.load(path)
local k = g:find("K")
check.eq(k.KeyStyle, 3, "KeyStyle clamped")
check.eq(k.Interval, 0, "Interval clamped")
check.eq(k.CaptionOn, "up", "stored caption kept")
g:close()
f:close()
