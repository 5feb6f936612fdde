-- The animate control on virtual time: Change fires from the message loop after the setter, a run
-- forwards ends with PlayEnd and stops, AutoRepeat plays on, backwards wraps, empty frames are
-- skipped, and the frame count keeps its limits and the playing range.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local pictures = dofile(here .. "support/pictures.lua")

local RED, BLUE, GREEN = 0x0000FF, 0xFF0000, 0x00FF00
local red = app.loadPicture(pictures.bmp(check.scratch("red.bmp"), 8, 8, RED))
local blue = app.loadPicture(pictures.bmp(check.scratch("blue.bmp"), 8, 8, BLUE))
local green = app.loadPicture(pictures.bmp(check.scratch("green.bmp"), 8, 8, GREEN))

local f = app.form{name = "Film", width = 3000, height = 1500}
-- 100 x 50 pixels; the frame is drawn between the default insets: (21, 7) to (79, 20).
local a = f:add("KvAnimat.KvAnimateCtrl.1", "A", {left = 0, top = 0, width = 1500, height = 750})
a.Caption = ""
f:show()
local function shown() app.pump(); return f:pixel(30, 12) end

for i = 0, 9 do a:set("Picture", i, i % 2 == 0 and red or blue) end
local changes, ends = 0, 0
function A_Change() changes = changes + 1 end
function A_PlayEnd() ends = ends + 1 end

-- Change is posted by the setter and fires once the message loop runs.
a.Value = 3
check.eq(changes, 0, "Change does not fire inside the setter")
app.pump()
check.eq(changes, 1, "Change fires after the setter returned")
check.eq(shown(), BLUE, "frame 3 shown")

-- Forwards from Min to Max, then PlayEnd: Value back at Min, playing stopped, frame 9 still shown.
a.Value = 0
app.pump()
changes = 0
a.Play = _Start
for i = 1, 9 do app.advance(900) end
check.eq(a.Value, 9, "nine ticks reach Max")
check.eq(changes, 9, "a Change per frame")
check.eq(ends, 0, "no end yet")
app.advance(900)
check.eq(ends, 1, "PlayEnd past Max")
check.eq(a.Value, 0, "Value already at the other end")
check.eq(a.Play, 0, "playing stopped")
check.eq(changes, 9, "no Change for the stopping tick")
check.eq(shown(), BLUE, "the last frame stays on screen")
app.advance(4500)
check.eq(a.Value, 0, "a stopped animation stays put")

-- AutoRepeat plays on from Min after PlayEnd.
a.AutoRepeat = true
a.Play = _Start
for i = 1, 12 do app.advance(900) end
check.eq(ends, 2, "PlayEnd once more")
check.eq(a.Play, 1, "still playing")
check.eq(a.Value, 2, "on from Min")
a.Play = _Stop

-- Backwards: PlayDirection moves Value to Max; from Min the next tick wraps to Max with PlayEnd.
a.AutoRepeat = false
a.PlayDirection = _Backward
check.eq(a.Value, 9, "PlayDirection 1 sets Value to Max")
a.PlayDirection = _Forward
check.eq(a.Value, 0, "PlayDirection 0 sets Value to Min")
a.PlayDirection = _Backward
a.Value = 0
a.Play = _Start
app.advance(900)
check.eq(ends, 3, "PlayEnd before Min")
check.eq(a.Value, 9, "wrapped to Max")
check.eq(a.Play, 0, "and stopped")

-- Empty frames: no repaint, no Change.
a.PlayDirection = _Forward
a:set("Picture", 5, app.loadPicture())
a:set("Picture", 6, green)
a.Value = 4
app.pump()
changes = 0
a.Play = _Start
app.advance(900)
check.eq(a.Value, 5, "on to the empty frame")
check.eq(changes, 0, "no Change for an empty frame")
check.eq(shown(), RED, "frame 4 stays on screen")
app.advance(900)
check.eq(changes, 1, "Change for frame 6")
check.eq(shown(), GREEN, "frame 6 shown")
a.Play = _Stop

-- Interval 0 stops the ticks.
a.Play = _Start
a.Interval = 0
local at = a.Value
app.advance(5000)
check.eq(a.Value, at, "interval 0: no ticks")
a.Play = _Stop
a.Interval = 1000

-- The frame count: 1 to 5000; a shrink empties the slots past it and pulls the range in.
check.errorNumber(function() a.Pictures = 0 end, 380, "Pictures 0")
check.errorNumber(function() a.Pictures = 5001 end, 380, "Pictures 5001")
check.eq(a.Pictures, 10, "unchanged after the errors")
a.Pictures = 5
check.eq(a.Max, 5, "Max lowered to the count")
check.eq(a.Value <= 5, true, "Value inside the table")
check.eq(a:get("Picture", 5).Width, 0, "slot 5 is empty after the shrink")
check.eq(a:get("Picture", 4).Width > 0, true, "slot 4 kept")
check.errorNumber(function() return a:get("Picture", 6) end, 381, "index past Pictures")
check.errorNumber(function() a:set("Picture", -1, red) end, 381, "negative index")
a.Pictures = 5000
check.eq(a:get("Picture", 5000).Width, 0, "a grown table has empty slots")

-- Value and range errors.
check.errorNumber(function() a.Value = 5001 end, 381, "Value past Pictures")
a.Max = 3
check.errorNumber(function() a.Value = 4 end, 380, "Value past Max")
check.errorNumber(function() a.Max = 5001 end, 380, "Max past Pictures")
check.errorNumber(function() a.Min = -1 end, 380, "negative Min")
check.errorNumber(function() a.Style = 1 end, 382, "Style cannot be set at run time")
check.errorNumber(function() a.ColorDepth = 2 end, 380, "ColorDepth 2")

-- Autosize: the control takes the size of the frame shown (8 x 8 pixels, 120 twips) and the frame
-- covers its whole face.
a.Max = 9
a:set("Picture", 1, red)
a.Value = 1
a.Autosize = true
app.pump()
check.eq(a.Width, 120, "width of the frame")
check.eq(a.Height, 120, "height of the frame")

check.eq(f:pixel(0, 0), RED, "the frame from the corner")
check.eq(f:pixel(7, 7), RED, "to the corner")
check.eq(f:pixel(8, 4) ~= RED, true, "and no further")
a.Autosize = false

-- Frames are for run time: reading one at design time is refused.
f.designMode = true
check.errorNumber(function() return a:get("Picture", 0) end, 393, "Picture read at design time")
check.errorNumber(function() a.Min = 10 end, 380, "Min above Max at design time")
a.Style = 2
check.eq(a.Style, 2, "Style set at design time")
f:close()
