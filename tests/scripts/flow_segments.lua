-- The flowchart's segments through the dispatch interface: AddItem and its event, RemoveItem refusing
-- and shifting, the current segment out of range, range checks, names, captions, snapping, locks,
-- a parent loop, and the properties a form saves.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Segs", width = 6000, height = 4000}
Flow1 = f:add("ZBFLOW.ZbFlowCtrl.1", "Flow1", {left = 0, top = 0, width = 4500, height = 3000})
f:show()

-- AddItem: the event sees the new position and the type (-1 for an unknown one); a handler that does
-- nothing leaves an invisible object at (0, 0, 0, 0) with the given name.
local seen = {}
local answer = nil
function Flow1_AddItem(index, newType)
  seen[#seen + 1] = index .. ":" .. newType
  if type(answer) == "function" then return answer(index, newType) end
  return answer
end
Flow1.ScreenUpdate = false
Flow1:AddItem("Box", 0)
check.eq(Flow1.ScreenUpdate, true, "ScreenUpdate after AddItem")
check.eq(Flow1.SegxCount, 1, "one segment")
Flow1.SegxIndexMain = 0
check.eq(Flow1.SegName, "Box", "name")
check.eq(Flow1.SegVisible, false, "new segments are invisible")
check.eq(Flow1.SegEnabled, false, "and disabled")
check.eq(Flow1.SegStyle, 0, "an object")
for _, p in ipairs{"SegLeft", "SegTop", "SegWidth", "SegHeight"} do check.eq(Flow1[p], 0, p) end
check.eq(Flow1.SegParent, -1, "no parent")
check.eq(Flow1.SegLineConnection1, -1, "no line start")
check.eq(Flow1.SegIndex, -1, "user index")
check.eq(Flow1.SegFillColor, 0x8000000F, "fill colour")
Flow1:AddItem("Odd", 7)
check.eq(seen[#seen], "1:-1", "type 7 fires NewType -1")

-- Withdrawal: a negative MainSegIndex handed back, or SegxIndexMain made negative in the handler.
answer = -1
Flow1:AddItem("Gone", 0)
check.eq(Flow1.SegxCount, 2, "withdrawn by MainSegIndex")
answer = function() Flow1.SegxIndexMain = -1 end
Flow1:AddItem("Gone", 0)
check.eq(Flow1.SegxCount, 2, "withdrawn by SegxIndexMain")
-- A handler that changed the chart itself: nothing of its work is withdrawn.
answer = function(index)
  if index == 2 then
    answer = nil
    Flow1:AddItem("Inner", 1)
    return -1
  end
end
Flow1:AddItem("Outer", 0)
check.eq(Flow1.SegxCount, 4, "nested AddItem kept both")
Flow1.SegxIndexMain = 3
check.eq(Flow1.SegName, "Inner", "the nested segment is last")
answer = function() Flow1:Clear(); return -1 end
Flow1:AddItem("AfterClear", 0)
check.eq(Flow1.SegxCount, 0, "Clear in the handler: nothing else withdrawn")
answer = nil

-- RemoveItem: refused for a line's end and for a parent, out of range, else later positions shift.
local function add(name, props)
  Flow1:AddItem(name, 0)
  Flow1.SegxIndexMain = Flow1.SegxCount - 1
  for k, v in pairs(props or {}) do Flow1[k] = v end
end
add("A"); add("B"); add("L", {SegStyle = 2, SegLineConnection1 = 0, SegLineConnection2 = 2}); add("C")
local e = check.errorNumber(function() Flow1:RemoveItem(0) end, 32851, "end of a line")
check.contains(e.description, "end of a line", "message library text")
check.eq(Flow1.SegxCount, 4, "nothing removed")
Flow1.SegxIndexMain = 2
Flow1.SegLineConnection1 = 1
Flow1.SegLineConnection2 = 3
Flow1.SegxIndexMain = 0
Flow1.SegParent = 1
-- Segments are examined in table order: segment 0 names 1 as its parent before the line names it.
check.errorNumber(function() Flow1:RemoveItem(1) end, 32850, "parent of another")
check.errorNumber(function() Flow1:RemoveItem(4) end, 380, "past the end")
check.errorNumber(function() Flow1:RemoveItem(-1) end, 380, "negative")
Flow1.SegxIndexMain = 0
Flow1.SegParent = -1
Flow1:RemoveItem(0)
check.eq(Flow1.SegxCount, 3, "removed")
Flow1.SegxIndexMain = 1
check.eq(Flow1.SegName, "L", "the line moved to 1")
check.eq(Flow1.SegLineConnection1, 0, "from 0")
check.eq(Flow1.SegLineConnection2, 2, "to 2")

-- The current segment out of range: getters read nothing, setters do nothing, ranges still raise.
Flow1.SegxIndexMain = 5
check.eq(Flow1.SegBevelSize, 0, "getter")
check.eq(Flow1.SegName, "", "name getter")
check.eq(Flow1.SegCaption, "", "caption getter")
Flow1.SegBevelSize = 4
Flow1.SegCaption = "nowhere"
check.errorNumber(function() Flow1.SegWallPaper = 3 end, 380, "range without a segment")
Flow1.SegxIndexMain = -2
check.errorNumber(function() Flow1.SegStyle = 3 end, 380, "range with a negative index")
for i = 0, 2 do
  Flow1.SegxIndexMain = i
  check.eq(Flow1.SegBevelSize, 0, "nothing was set on " .. i)
  check.eq(Flow1.SegCaption, "", "no caption on " .. i)
end

-- Range checks of the properties that have one; the old value stays.
Flow1.SegxIndexMain = 0
for _, c in ipairs{
  {"SegWallPaper", 2, 3}, {"SegWallPaper", 0, -1}, {"SegConnectionStyle", 7, 8}, {"SegLineConnection1Style", 8, 9},
  {"SegLineConnection2Style", 8, -1}, {"SegLineStyle", 5, 6}, {"SegStyle", 2, 3}, {"SegBorderStyle", 2, 3},
  {"SegLock", 2, 3}, {"SegLineConnection2", 2, 3}, {"SegLineConnection2", 2, -1},
} do
  Flow1[c[1]] = c[2]
  check.errorNumber(function() Flow1[c[1]] = c[3] end, 380, c[1] .. " = " .. c[3])
  check.eq(Flow1[c[1]], c[2], c[1] .. " kept")
end
Flow1.SegLineConnection1 = -1
check.eq(Flow1.SegLineConnection1, -1, "SegLineConnection1 takes -1")
Flow1.SegStyle = 0
Flow1.SegLock = 0
check.errorNumber(function() Flow1.SegxCount = 3 end, 383, "SegxCount is read-only")

-- Names: fewer than 45 bytes, else silently ignored; font names at most 30.
Flow1.SegName = string.rep("n", 44)
check.eq(#Flow1.SegName, 44, "44 bytes taken")
Flow1.SegName = string.rep("m", 45)
check.eq(Flow1.SegName, string.rep("n", 44), "45 bytes ignored")
Flow1.SegxName = "Short"
check.eq(Flow1.SegName, "Short", "SegxName is SegName")
Flow1.SegFontName = string.rep("f", 30)
check.eq(#Flow1.SegFontName, 30, "30-byte font name")
Flow1.SegFontName = string.rep("g", 31)
check.eq(Flow1.SegFontName, string.rep("f", 30), "31 bytes ignored")
Flow1:AddItem(string.rep("z", 60), 0)
Flow1.SegxIndexMain = Flow1.SegxCount - 1
check.eq(#Flow1.SegName, 52, "AddItem cuts long names at 52 bytes")
Flow1:RemoveItem(Flow1.SegxCount - 1)
Flow1.SegxIndexMain = 0

-- Captions: empty means none; one a chart file cannot hold is refused.
Flow1.SegCaption = "Start"
check.eq(Flow1.SegCaption, "Start", "caption")
check.errorNumber(function() Flow1.SegCaption = string.rep("c", 65536) end, 380, "caption over 65535 bytes")
check.eq(Flow1.SegCaption, "Start", "old caption kept")
Flow1.SegCaption = string.rep("c", 65535)
check.eq(#Flow1.SegCaption, 65535, "65535 bytes fit")
Flow1.SegCaption = ""
check.eq(Flow1.SegCaption, "", "no caption")

-- Snapping to a 10-pixel grid (150 twips at 96 ppi), no border, no bevel.
Flow1.GridSnap = true
Flow1.SegLeft = 210
check.eq(Flow1.SegLeft, 150, "14 pixels snap back to 10")
Flow1.SegLeft = 240
check.eq(Flow1.SegLeft, 300, "16 pixels snap on to 20")
Flow1.SegWidth = 600
check.eq(Flow1.SegWidth, 600, "snapping keeps the size")
Flow1.BorderStyle = 1
Flow1.BevelSize = 2
Flow1.SegTop = 210
check.eq(Flow1.SegTop, 195, "the border and bevel move the grid: 14 pixels snap to 13")
Flow1.BorderStyle = 0
Flow1.BevelSize = 0
Flow1.GridWidth = 5
Flow1.SegLeft = 225
check.eq(Flow1.SegLeft, 225, "a grid step below a pixel snaps nothing")
Flow1.GridWidth = 150
Flow1.GridSnap = false
Flow1.SegLeft = 210
check.eq(Flow1.SegLeft, 210, "GridSnap off")

-- Locks: 2 refuses positions with 32852, 1 moves.
Flow1.SegTop = 300
Flow1.SegLock = 2
local err = check.errorNumber(function() Flow1.SegTop = 600 end, 32852, "locked in size and position")
check.contains(err.description, "locked", "lock text")
check.eq(Flow1.SegTop, 300, "left in place")
Flow1.SegLock = 1
Flow1.SegTop = 600
check.eq(Flow1.SegTop, 600, "lock 1 moves")
Flow1.SegLock = 0

-- A parent loop: positions, visibility and painting all come back.
Flow1.SegxIndexMain = 0
Flow1.SegParent = 2
Flow1.SegVisible = true
Flow1.SegxIndexMain = 2
Flow1.SegParent = 0
Flow1.SegVisible = true
Flow1.SegLeft = 150
Flow1.SegxIndexMain = 1
Flow1.SegParent = 1
Flow1.SegVisible = true
Flow1:Refresh()
app.advance(50)
check.eq(Flow1.SegParent, 1, "its own parent is stored")

-- What a form saves: the control properties, ScreenUpdate under its old key, no segments.
Flow1.GridLines = 2
Flow1.GridHeight = 300
Flow1.ScreenUpdate = false
Flow1.AutoSize = false
local path = check.scratch("flow.frm")
f:save(path)
local text = io.open(path):read("a")
check.contains(text, "SceenUpdate", "saved under the old key")
f:close()
local g = app.load(path)
local back = g:find("Flow1")
check.eq(back.GridLines, 2, "GridLines")
check.eq(back.GridHeight, 300, "GridHeight")
check.eq(back.ScreenUpdate, false, "ScreenUpdate")
check.eq(back.AutoSize, false, "AutoSize")
check.eq(back.SegxCount, 0, "segments are not saved")
check.eq(back.FontName, "DejaVu Sans", "font shortcut at run time")
g:close()
