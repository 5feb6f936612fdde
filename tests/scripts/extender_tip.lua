-- The extender over a clock, on virtual time with an injected mouse: the delay, SetCaption's
-- parameters, DisplayTime and the 15-pixel rule, leaving and coming back, an empty caption, a click
-- through the capture, Interval, Enabled.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Tips", width = 6000, height = 4000}
local clock = f:add("KVCL200.KvClockCtrl.1", "Clk", {left = 150, top = 150, width = 1500, height = 750})
local other = f:add("KVMQ200.KvMarqueeCtrl.1", "Far", {left = 3000, top = 2500, width = 1500, height = 750})
other.Interval = 0
local tip = f:add("ZBEXT.ZbExtCtrl.1", "Tip", {left = 3000, top = 150, width = 1200, height = 300})
tip.Interval = 100
tip.DelayTime = 500
tip.DisplayTime = 2000
tip.LinkAutohWnd = clock.hWnd
tip.Caption = "Time of day"
tip.TipOffsetTop = 60 -- below the clock (50 pixels high), out of the cursor's way
f:show()

local function popup()
  for _, w in ipairs(app.windows()) do
    if w.class == "ZbTipPopup" then return w end
  end
  return nil
end

local asked, hidden = {}, 0
local answer = nil
function Tip_SetCaption(name, hWnd, makeVisible, x, y)
  asked[#asked + 1] = {name = name, hWnd = hWnd, makeVisible = makeVisible, x = x, y = y}
  if answer then return answer(name, hWnd, makeVisible, x, y) end
end
function Tip_HideTip() hidden = hidden + 1 end

-- The control's own window never shows at run time (it would be the tooltip colour at 200, 10).
app.pump()
check.eq(f:pixel(205, 15) ~= 0xE1FFFF, true, "the extender itself is invisible at run time")
check.eq(popup(), nil, "no tip before the mouse comes")

-- Resting shorter than DelayTime shows nothing; longer shows the tip at the clock's top-left.
app.mouse(clock, "move", 20, 10)
app.advance(300)
check.eq(popup(), nil, "no tip before DelayTime")
app.advance(400)
local p = popup()
check.eq(p ~= nil, true, "tip after DelayTime")
check.eq(#asked, 1, "SetCaption fired once")
check.eq(hidden, 0, "no HideTip yet")
check.eq(asked[1].name, "", "ControlName empty")
check.eq(asked[1].hWnd, clock.hWnd, "hWnd is the window under the cursor")
check.eq(asked[1].makeVisible ~= 0, true, "MakeVisible starts true")
check.eq(asked[1].x, 20, "MouseX in the clock's client coordinates")
check.eq(asked[1].y, 10, "MouseY in the clock's client coordinates")
app.advance(500)
check.eq(#asked, 1, "a showing tip does not ask again")

-- DisplayTime hides it; small moves do not bring it back, a move past 15 pixels does.
app.advance(2000)
check.eq(popup(), nil, "hidden after DisplayTime")
check.eq(hidden, 1, "HideTip fired once")
app.advance(2000)
check.eq(hidden, 1, "HideTip does not fire again while nothing shows")
app.mouse(clock, "move", 30, 20)
app.advance(1500)
check.eq(popup(), nil, "within 15 pixels the tip stays hidden")
app.mouse(clock, "move", 40, 10)
app.advance(700)
check.eq(popup() ~= nil, true, "more than 15 pixels away the tip shows again")

-- Leaving hides it; coming back shows it again after the delay.
app.mouse(other, "move", 10, 10)
app.advance(200)
check.eq(popup(), nil, "hidden when the cursor leaves")
check.eq(hidden, 2, "HideTip on leaving")
app.mouse(clock, "move", 20, 10)
app.advance(800)
check.eq(popup() ~= nil, true, "shows again when the cursor comes back")

-- A click while the tip holds the capture hides the tip and reaches the window under the cursor,
-- at the point in that window's own coordinates.
local pressed = nil
function Far_MouseDown(button, shift, x, y) pressed = {button, x, y} end
tip.LinkAutohWnd = other.hWnd
app.mouse(other, "move", 30, 12)
app.advance(800)
check.eq(popup() ~= nil, true, "tip on the marquee")
app.mouse(other, "down", 30, 12)
check.eq(popup(), nil, "a click hides the tip")
check.eq(pressed ~= nil, true, "the press reached the marquee under the tip")
check.eq(pressed[1], 1, "left button")
check.eq(pressed[2], 30, "x in the marquee's client coordinates")
check.eq(pressed[3], 12, "y in the marquee's client coordinates")
app.mouse(other, "up", 30, 12)
tip.LinkAutohWnd = clock.hWnd

-- The handler may refuse the tip or change its caption.
app.mouse(other, "move", 10, 10)
app.advance(200)
answer = function(name, hWnd, mv, x, y) return name, hWnd, 0, x, y end
local before = #asked
app.mouse(clock, "move", 20, 10)
app.advance(800)
check.eq(#asked, before + 1, "SetCaption asked")
check.eq(popup(), nil, "MakeVisible false shows no tip")
app.advance(1000)
check.eq(#asked, before + 1, "a refused tip is not asked for on every tick")
answer = function() tip.Caption = "Changed" end
app.mouse(other, "move", 10, 10)
app.advance(200)
app.mouse(clock, "move", 20, 10)
app.advance(800)
check.eq(popup() ~= nil, true, "tip after the handler changed the caption")
check.eq(tip.Caption, "Changed", "caption set by the handler")
answer = nil

-- An empty caption hides a showing tip (with HideTip) and shows none; text brings it back.
local h = hidden
tip.Caption = ""
app.advance(200)
check.eq(popup(), nil, "empty caption hides the tip")
check.eq(hidden, h + 1, "HideTip when the caption emptied")
tip.Caption = "Back"
app.advance(200)
check.eq(popup() ~= nil, true, "text again: the tip comes back")

-- Disabled: no ticks act. Interval: the new period applies.
app.mouse(other, "move", 10, 10)
app.advance(200)
tip.Enabled = false
app.mouse(clock, "move", 20, 10)
app.advance(3000)
check.eq(popup(), nil, "a disabled extender shows no tip")
tip.Enabled = true
tip.Interval = 1000
app.mouse(other, "move", 10, 10)
app.advance(1000)
app.mouse(clock, "move", 20, 10)
app.advance(1100)
check.eq(popup(), nil, "first tick of the slow interval only records the hover")
app.advance(1000)
check.eq(popup() ~= nil, true, "tip on the slow interval")

-- Bad input: ListIndex is read only; a bad handle is ignored.
check.errorNumber(function() tip.ListIndex = 3 end, 383, "ListIndex put")
tip.LinkAutohWnd = 0x7FFFFF
check.eq(tip.LinkAutohWnd, clock.hWnd, "invalid handle ignored")
f:close()
