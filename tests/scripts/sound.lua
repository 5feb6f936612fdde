-- The sound connector: slots outside 0..511, two slots on one window through one hook, event 9 and
-- event 4 on the same message, QueWaves, enter and leave with Interval 0 (on mouse moves only),
-- Refresh not doubling hooks, a disabled connector, two connectors on one control, removing a
-- connector or the hooked control, saving at run time, and hidden at run time.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local sounds = dofile(here .. "support/sounds.lua")
sounds.clear()

local GREY = 0xC0C0C0
local f = app.form{name = "Noisy", width = 6000, height = 3000}
local w = f:add("KVWAVE.KvwaveCtrl.1", "Player", {left = 4500, top = 0, width = 480, height = 480})
for i = 0, 3 do w:set("WaveFile", i, sounds.wav(check.scratch("s" .. i .. ".wav"), 100)) end
local m = f:add("KVMULTI.KvmultiCtrl.1", "Light", {left = 0, top = 0, width = 240, height = 405})
local d = f:add("KVDICE.KvdiceCtrl.1", "Die", {left = 1500, top = 0, width = 960, height = 960})
local s = f:add("ZBSND.ZbsndCtrl.1", "Snd", {left = 3000, top = 0, width = 240, height = 225})

-- Indexes outside 0..511: a get gives nothing, a put is ignored, neither is an error.
s:set("SndControl", 512, "Light")
check.eq(s:get("SndControl", 512), "", "SndControl(512)")
check.eq(s:get("SndIndex", -1), 0, "SndIndex(-1)")
check.eq(s:get("SndEventIndex", 600), 0, "SndEventIndex(600)")

local function slot(i, control, event, index)
  s:set("SndControl", i, control)
  s:set("SndSource", i, "Player")
  s:set("SndEventIndex", i, event)
  s:set("SndIndex", i, index)
end
slot(0, "Light", 4, 0)   -- left button up
slot(1, "Light", 9, 1)   -- mouse click: the same message
slot(2, "Light", 3, 2)   -- left button down
slot(3, "Die", 1, 3)     -- mouse enter
slot(511, "Die", 2, 3)   -- mouse leave, in the last slot
f:show()
app.pump()
check.eq(f:pixel(3200 // 15 + 4, 4), GREY, "the connector is hidden at run time")

local function clickLight()
  sounds.clear()
  app.mouse(m, "click", 3, 3)
  app.advance(1000)
  return sounds.log()
end
check.eq(clickLight(), "play 2,play 0,play 1", "down, then up twice (events 4 and 9), queued")

-- QueWaves False stops each sound before the next.
s.QueWaves = false
check.eq(clickLight(), "play 2,stop 2,play 0,stop 0,play 1", "each Play after a WaveStop")
s.QueWaves = true

-- A plain resize of a hooked window is its "Normalized" size state (0x45C).
s:set("SndControl", 4, "Player")
s:set("SndSource", 4, "Player")
s:set("SndEventIndex", 4, 18)
s:set("SndIndex", 4, 2)
s:Refresh()
sounds.clear()
w.Width = 600
app.advance(1000)
check.eq(sounds.log(), "play 2", "a resize is Normalized")
for _, name in ipairs{"SndControl", "SndSource"} do s:set(name, 4, "") end
s:set("SndEventIndex", 4, 0)
s:set("SndIndex", 4, 0)

-- Refresh hooks again without doubling anything.
s:Refresh()
s:Refresh()
check.eq(clickLight(), "play 2,play 0,play 1", "after two Refreshes, one play per slot")

-- A disabled connector plays nothing; the control still gets its clicks.
s.Enabled = false
local before = m.Value
m.AutoSwitch = 1
check.eq(clickLight(), "", "disabled: silent")
check.eq(m.Value ~= before, true, "the hooked control still works")
m.AutoSwitch = 0
s.Enabled = true

-- Enter and leave with Interval 0: found when the mouse moves over a hooked window.
sounds.clear()
app.mouse(d, "move", 5, 5)
app.pump()
check.eq(sounds.log(), "play 3", "entering the die")
app.mouse(m, "move", 5, 5)
app.pump()
app.advance(1000)
check.eq(sounds.log(), "play 3,play 3", "leaving the die for the light")

-- Saved at run time, slots keep their event numbers; empty slots are not written.
local path = check.scratch("noisy.frm")
f:save(path)
local text = assert(io.open(path)):read("a")
check.contains(text, "SoundEventIndex0 = 4", "event number, not a message")
check.contains(text, "SoundEventIndex511 = 2", "the last slot")
check.eq(text:find("SndControl4 ", 1, true), nil, "an empty slot is not written")
local g = app.load(path)
local t = g:find("Snd")
check.eq(t:get("SndEventIndex", 1), 9, "loaded back as an event number")
check.eq(t:get("SndControl", 511), "Die", "the last slot loaded")
g:close()

-- Two connectors on one control: both play, through one hook each; removing one leaves the other.
local s2 = f:add("ZBSND.ZbsndCtrl.1", "Snd2", {left = 3300, top = 0, width = 240, height = 225})
s2:set("SndControl", 0, "Light")
s2:set("SndSource", 0, "Player")
s2:set("SndEventIndex", 0, 3)
s2:set("SndIndex", 0, 3)
app.pump()
check.eq(clickLight(), "play 2,play 3,play 0,play 1", "both connectors play on the press")
f:remove(s2)
check.eq(clickLight(), "play 2,play 0,play 1", "the one left plays alone")

-- Removing the hooked control unhooks it; the connector and its other slots go on.
f:remove(m)
app.pump()
sounds.clear()
app.mouse(d, "move", 10, 10)
app.advance(1000)
check.eq(sounds.log(), "play 3", "the die's slots go on after the light went")
s:Refresh()
sounds.clear()
app.mouse(d, "click", 10, 10)
app.advance(1000)
check.eq(sounds.log(), "play 3", "after Refresh (the light's slots finding nothing) the die is entered afresh")

-- At design time the connector shows, 16 x 15 pixels.
f.designMode = true
app.pump()
check.eq(s.Width, 16 * 15, "16 pixels wide at design time")
check.eq(s.Height, 15 * 15, "15 high")
f:close()
