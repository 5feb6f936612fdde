-- The roll-up panel at run time: roll button and caption double click, WindowState, the posted Resize,
-- ScaleHeight, dragging the lower edge, no stretching while rolled up, a control on the panel, bad
-- values, closing, and saving and loading rolled up.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")
local work = arg[1]

local f = app.form{name = "Panels", width = 9000, height = 6000}
-- 200 x 150 pixels.
local r = f:add("KVROLLUP.KvRollupCtrl.1", "Roll", {left = 300, top = 300, width = 3000, height = 2250})
r.Caption = "Tools"
local clock = f:add("KVCL200.KvClockCtrl.1", "Clk", {left = 150, top = 150, width = 1500, height = 750, container = r})
f:show()

local resized, clicks, dbl = 0, 0, 0
function Roll_Resize() resized = resized + 1 end
function Roll_Click() clicks = clicks + 1 end
function Roll_DblClick() dbl = dbl + 1 end

-- Without a sizing frame the caption bar with its frame is 19 + 2 x 3 pixels; the client starts 3
-- pixels in and 22 down, so caption points have negative client y.
local CAPTION = 25
local function px(twips) return math.floor(twips / 15 + 0.5) end
check.eq(r.OriginalWidth, 200, "OriginalWidth from the first size")
check.eq(r.OriginalHeight, 150, "OriginalHeight from the first size")
check.eq(r.ScaleHeight, (150 - CAPTION) * 15, "client height in twips")
check.eq(r.ScaleWidth, (200 - 6) * 15, "client width in twips")

-- The roll button at the caption's right end (client x = width - 6 - 8) rolls up and down again.
local function button() app.mouse(r, "click", 200 - 14, -12) end
button()
check.eq(r.WindowState, 1, "roll button rolls up")
check.eq(px(r.Height), CAPTION, "rolled up to the caption bar")
check.eq(r.ScaleHeight, 0, "nothing of the client shows")
check.eq(clicks >= 1, true, "Click fired from the caption")
button()
check.eq(r.WindowState, 0, "roll button rolls down")
check.eq(px(r.Height), 150, "back to OriginalHeight")

-- A double click on the caption toggles too.
app.mouse(r, "dblclick", 60, -12)
check.eq(dbl >= 1, true, "DblClick fired")
check.eq(r.WindowState, 1, "double click rolls up")
app.mouse(r, "dblclick", 60, -12)
check.eq(r.WindowState, 0, "double click rolls down")

-- The property does the same; out of range is refused.
r.WindowState = RolledUp
check.eq(px(r.Height), CAPTION, "WindowState 1 rolls up")
r.WindowState = RolledDown
check.eq(px(r.Height), 150, "WindowState 0 rolls down")
check.errorNumber(function() r.WindowState = 2 end, 380, "WindowState 2")
check.errorNumber(function() r.BorderStyle = 4 end, 380, "BorderStyle 4")
check.errorNumber(function() r.ScaleHeight = -1 end, 380, "negative ScaleHeight")
check.errorNumber(function() r.ScaleWidth = -1 end, 380, "negative ScaleWidth")
check.errorNumber(function() r.OriginalHeight = -1 end, 380, "negative OriginalHeight")
check.errorNumber(function() r.OriginalWidth = -5 end, 380, "negative OriginalWidth")
check.errorNumber(function() r.Active = true end, 382, "Active put at run time")
check.eq(r.Arrange, 0, "Arrange reads 0 at run time")

-- ScaleHeight sizes the window around a client of that height, rolling down first.
r.WindowState = RolledUp
r.ScaleHeight = 100 * 15
check.eq(r.WindowState, 0, "ScaleHeight rolls down")
check.eq(r.ScaleHeight, 100 * 15, "client height as asked")
check.eq(px(r.Height), 100 + CAPTION, "window around it")
r.ScaleWidth = 150 * 15
check.eq(px(r.Width), 156, "ScaleWidth sizes the window around the client")
check.eq(r.OriginalWidth, 156, "the new width becomes OriginalWidth")
local before = resized
app.pump()
check.eq(resized > before, true, "Resize posted for the new size and fired from the queue")

-- A sizing frame: dragging the lower edge up to the caption rolls the panel up; rolling down gives
-- back the last height above the caption (here the one before the drag).
r.BorderStyle = sizeable
r.ScaleHeight = 100 * 15
local h = px(r.Height)
local frameCaption = 27 -- 19 + 2 x 4: the minimum tracking height
-- The lower sizing edge lies 2 pixels below the client's bottom.
app.mouse(r, "down", 60, 101)
app.mouse(r, "move", 60, 101 - h)
app.mouse(r, "up", 60, 101 - h)
check.eq(r.WindowState, 1, "dragged up to the caption: rolled up")
check.eq(px(r.Height), frameCaption, "rolled-up height is the minimum tracking height")
r.WindowState = RolledDown
check.eq(px(r.Height), h, "rolling down restores the height before the drag")

-- Rolled up, the lower edge cannot be dragged open.
r.WindowState = RolledUp
app.mouse(r, "down", 60, 2)
app.mouse(r, "move", 60, 80)
app.mouse(r, "up", 60, 80)
check.eq(px(r.Height), frameCaption, "no stretching while rolled up")
r.WindowState = RolledDown

-- The clock lives on the panel: rolled up, it is out of sight with the panel's client area.
check.eq(clock.Visible, true, "the clock on the panel")

-- Saved rolled up, the panel loads rolled up with its rolled-down size kept.
r.WindowState = RolledUp
local path = work .. "/panels.frm"
f:save(path)
f:close()
local g = app.load(path)
g:show()
local r2 = g:find("Roll")
check.eq(r2.WindowState, 1, "loads rolled up")
check.eq(px(r2.Height), frameCaption, "at its caption height")
check.eq(r2.OriginalHeight, h, "rolled-down height kept")
r2.WindowState = RolledDown
check.eq(px(r2.Height), h, "rolls down to it")
g:close()
