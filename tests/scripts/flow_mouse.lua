-- The mouse over a chart: hit testing (nested objects, a line over an object, nothing), the order of
-- segment and stock events for both buttons, dragging a size handle under each lock, moving several
-- selected objects, a selected child moving once, MouseControlStyle 2 ignoring the left button, and the
-- selection marks of a 15-pixel object.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Mouse", width = 6000, height = 4500}
Flow1 = f:add("ZBFLOW.ZbFlowCtrl.1", "Flow1", {left = 0, top = 0, width = 4500, height = 3750})
f:show()
Flow1.GridSnap = false
Flow1.FillColor = 0xFFFFFF

local setup
function Flow1_AddItem(index) Flow1.SegxIndexMain = index; if setup then setup() end end
local function add(style, l, t, w, h, props)
  setup = function()
    Flow1.SegStyle = style
    Flow1.SegLeft, Flow1.SegTop, Flow1.SegWidth, Flow1.SegHeight = l * 15, t * 15, w * 15, h * 15
    Flow1.SegEnabled = true
    for k, v in pairs(props or {}) do Flow1[k] = v end
    Flow1.SegVisible = true
  end
  Flow1:AddItem("s", style)
  setup = nil
  return Flow1.SegxCount - 1
end
local function rect(i)
  Flow1.SegxIndexMain = i
  return ("%d,%d %dx%d"):format(Flow1.SegLeft // 15, Flow1.SegTop // 15, Flow1.SegWidth // 15, Flow1.SegHeight // 15)
end
local function select(i, on) Flow1.SegxIndexMain = i; Flow1.SegSelected = on end

local log = {}
local function record(s) log[#log + 1] = s end
function Flow1_SegMouseDown(i, b, s, x, y) record(("sdown %d %d %d %g,%g"):format(i, b, s, x, y)) end
function Flow1_SegMouseUp(i, b, s, x, y) record(("sup %d %d"):format(i, b)) end
function Flow1_SegClick(i) record("sclick " .. i) end
function Flow1_SegDblClick(i) record("sdbl " .. i) end
function Flow1_SegMouseMove(i, b) record(("smove %d %d"):format(i, b)) end
function Flow1_MouseDown(b) record("down " .. b) end
function Flow1_MouseUp(b) record("up " .. b) end
function Flow1_Click() record("click") end

-- Hit testing: the smaller of two nested objects, an object under a line, nothing.
local big = add(0, 10, 10, 100, 80)
local small = add(0, 30, 30, 20, 20)
local cp1 = add(1, 15, 145, 10, 10)
local cp2 = add(1, 215, 145, 10, 10)
local over = add(0, 100, 140, 40, 20)
local line = add(2, 0, 0, 0, 0, {SegLineConnection1 = cp1, SegLineConnection2 = cp2})
local function hit(x, y)
  log = {}
  app.mouse(Flow1, "click", x, y)
  return tonumber(log[2]:match("^sdown (%-?%d+)"))
end
check.eq(hit(40, 40), small, "the smaller of two nested objects")
check.eq(hit(15, 15), big, "the larger around it")
check.eq(hit(60, 150), line, "on the line")
check.eq(hit(120, 150), over, "a line over an object reports the object")
check.eq(hit(250, 30), -1, "nothing")
check.eq(hit(10, 50), -1, "an edge is not strictly inside")
Flow1.SegxIndexMain = small
Flow1.SegEnabled = false
check.eq(hit(40, 40), big, "a disabled object cannot be hit")

-- Event order: segment events first, then the stock ones; the right button clicks on both edges.
log = {}
app.mouse(Flow1, "click", 15, 15)
check.eq(table.concat(log, "|"), "smove 0 0|sdown 0 1 0 225,225|down 1|sup 0 1|sclick 0|up 1|click", "left click")
log = {}
app.mouse(Flow1, "click", 15, 15, "right", 1)
check.eq(table.concat(log, "|"), "smove 0 0|sdown 0 2 1 225,225|sclick 0|down 2|sup 0 2|sclick 0|up 2", "right click")
log = {}
app.mouse(Flow1, "down", 15, 15)
app.mouse(Flow1, "move", 16, 16)
app.mouse(Flow1, "up", 16, 16)
check.eq(log[#log - 4], "smove 0 1", "the held left button")
log = {}
app.mouse(Flow1, "dblclick", 15, 15)
check.eq(table.concat(log, "|"):find("sdbl 0", 1, true) ~= nil, true, "SegDblClick")
Flow1:Clear()

-- Dragging the bottom-right square of the one selected object by (20, 10), under each lock. The lock
-- is set after the object is shown.
Flow1.MouseControlStyle = 1
local function dragFrom(x, y, dx, dy)
  app.mouse(Flow1, "down", x, y)
  app.mouse(Flow1, "move", x + dx // 2, y + dy // 2)
  app.mouse(Flow1, "move", x + dx, y + dy)
  app.mouse(Flow1, "up", x + dx, y + dy)
end
for _, case in ipairs{
  {lock = 0, square = "20,20 80x50", body = "40,30 80x50"},
  {lock = 1, square = "20,20 60x40", body = "40,30 60x40"},
  {lock = 2, square = "20,20 60x40", body = "20,20 60x40"},
} do
  Flow1:Clear()
  local box = add(0, 20, 20, 60, 40)
  Flow1.SegLock = case.lock
  select(box, true)
  dragFrom(82, 62, 20, 10)
  check.eq(rect(box), case.square, "square with lock " .. case.lock)
  Flow1.SegxIndexMain = box
  local l, t = Flow1.SegLeft // 15, Flow1.SegTop // 15
  dragFrom(l + 10, t + 10, 20, 10)
  check.eq(rect(box), case.body, "body with lock " .. case.lock)
end

-- Two selected objects move together, whichever is dragged.
Flow1:Clear()
local a = add(0, 20, 20, 60, 40)
local b = add(0, 120, 20, 60, 40)
select(a, true)
select(b, true)
dragFrom(50, 40, 20, 10)
check.eq(rect(a), "40,30 60x40", "the dragged one")
check.eq(rect(b), "140,30 60x40", "and the other by the same amount")

-- A selected child of a selected parent moves once, with its parent.
Flow1:Clear()
local parent = add(0, 20, 20, 100, 80)
local child = add(0, 10, 10, 30, 20, {SegParent = 0})
select(parent, true)
select(child, true)
dragFrom(100, 80, 20, 10)
check.eq(rect(parent), "40,30 100x80", "parent moved")
check.eq(rect(child), "10,10 30x20", "child keeps its place in the parent")
log = {}
app.mouse(Flow1, "click", 65, 45)
check.eq(log[2]:match("^sdown (%-?%d+)"), tostring(child), "the child is hit at its new place")

-- MouseControlStyle 2: a left drag fires its events and moves nothing.
Flow1.MouseControlStyle = 2
log = {}
dragFrom(100, 80, 20, 10)
check.eq(rect(parent), "40,30 100x80", "nothing moved")
check.eq(#log > 3, true, "events fired")
Flow1.MouseControlStyle = 0
dragFrom(100, 80, 20, 10)
check.eq(rect(parent), "40,30 100x80", "style 0: nothing moves")

-- Marks: 8 x 8 inverted squares; side squares at the vertical middle only above 15 pixels of height.
for _, case in ipairs{{h = 15, side = false}, {h = 16, side = true}} do
  Flow1:Clear()
  local obj = add(0, 40, 100, 60, case.h, {SegFillColor = 0xFFFFFF})
  select(obj, true)
  Flow1:Refresh()
  app.advance(20)
  local mid = 100 + case.h // 2
  check.eq(f:pixel(36, 96), 0x000000, "corner mark, height " .. case.h)
  check.eq(f:pixel(70, 96), 0x000000, "mark at the top's middle, height " .. case.h)
  check.eq(f:pixel(36, mid) == 0x000000, case.side, "side mark, height " .. case.h)
  select(obj, false)
  check.eq(f:pixel(36, 96), 0xFFFFFF, "unselecting removes the marks at once")
end
f:close()
