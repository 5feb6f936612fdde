-- What the flowchart paints, as pixels: ScreenUpdate, invisible segments, lines with arrowheads (the
-- border style after a full repaint), connection point glyphs, the grid from the frame's inner edge,
-- captions in a fresh control, and a metafile picture whose own background colour is filtered out.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local RED, YELLOW, BLUE, BLACK, WHITE, GREY = 0x0000FF, 0x00FFFF, 0xFF0000, 0x000000, 0xFFFFFF, 0xC0C0C0

local f = app.form{name = "Paint", width = 4500, height = 3000}
Flow1 = f:add("ZBFLOW.ZbFlowCtrl.1", "Flow1", {left = 0, top = 0, width = 3000, height = 1500})
f:show()
Flow1.FillColor = WHITE
Flow1.GridSnap = false

local setup = {}
function Flow1_AddItem(index) Flow1.SegxIndexMain = index; if setup.fn then setup.fn() end end
-- A segment in pixels (15 twips each at 96 ppi).
local function add(style, l, t, w, h, props)
  setup.fn = function()
    Flow1.SegStyle = style
    Flow1.SegLeft, Flow1.SegTop, Flow1.SegWidth, Flow1.SegHeight = l * 15, t * 15, w * 15, h * 15
    for k, v in pairs(props or {}) do Flow1[k] = v end
  end
  Flow1:AddItem("s", style)
  return Flow1.SegxCount - 1
end
local function px(x, y) return f:pixel(x, y) end
local function paint() Flow1:Refresh(); app.advance(20) end

-- Connection points at (20, 50) and (120, 50) (centres of 10 x 10 squares), a line between them with
-- an in-small arrowhead at its end: the wings reach back to (108, 44) and (108, 56).
local a = add(1, 15, 45, 10, 10, {SegVisible = true})
local b = add(1, 115, 45, 10, 10, {SegVisible = true})
local line = add(2, 0, 0, 0, 0, {SegLineConnection1 = a, SegLineConnection2 = b, SegLineConnection2Style = 1,
                                 SegTextColor = BLACK, SegVisible = true})
paint()
check.eq(px(70, 50), BLACK, "the line")
check.eq(px(110, 45), BLACK, "upper wing")
check.eq(px(110, 55), BLACK, "lower wing")
check.eq(px(100, 45), WHITE, "beside the wing")

-- Border style: no line, only the filled heads show (outlined with the null pen). Checked after a
-- full repaint: the segment's own repaint erases nothing.
Flow1.SegxIndexMain = line
Flow1.SegLineStyle = 5
Flow1.SegLineConnection2Style = 3
Flow1.SegFillColor = BLUE
paint()
check.eq(px(70, 50), WHITE, "no line with style 5")
check.eq(px(112, 50), BLUE, "the filled head shows")
Flow1.SegLineConnection2Style = 1
paint()
check.eq(px(110, 45), WHITE, "an open head drawn with the null pen shows nothing")
Flow1.SegVisible = false

-- Connection point glyphs: a circle on a 10 x 10 square spans columns 40-49; with the dot (style 4)
-- the even square grows by one pixel, so the circle reaches column 50.
local cp = add(1, 40, 70, 10, 10, {SegConnectionStyle = 2, SegTextColor = BLACK, SegVisible = true})
paint()
check.eq(px(40, 75), BLACK, "circle, left")
check.eq(px(50, 75), WHITE, "circle on the square, not past it")
Flow1.SegxIndexMain = cp
Flow1.SegConnectionStyle = 4
paint()
check.eq(px(50, 75), BLACK, "style 4 on an even square: one pixel larger")
check.eq(px(45, 75), BLACK, "and the dot in the middle")
Flow1.SegConnectionStyle = 7
paint()
check.eq(px(45, 72), BLACK, "filled rectangle")
Flow1.SegConnectionStyle = 0
paint()
check.eq(px(45, 75), WHITE, "invisible style")

-- Objects: filled face, caption in a fresh control's font, an invisible one draws nothing.
local box = add(0, 140, 10, 50, 30, {SegFillColor = YELLOW, SegCaption = "W", SegVisible = true})
paint()
check.eq(px(150, 12), YELLOW, "object face")
local ink = 0
for y = 12, 38 do for x = 142, 188 do if px(x, y) ~= YELLOW then ink = ink + 1 end end end
check.eq(ink > 5, true, "the caption is drawn with the control's own font")
Flow1.SegxIndexMain = box
Flow1.SegTransparent = true
paint()
check.eq(px(150, 12), WHITE, "a transparent face shows the chart behind it")
Flow1.SegVisible = false
paint()
check.eq(px(160, 25), WHITE, "an invisible object draws nothing")

-- ScreenUpdate false stops every path; turning it on repaints nothing by itself.
Flow1.ScreenUpdate = false
Flow1.FillColor = RED
paint()
check.eq(px(5, 5), WHITE, "nothing painted while ScreenUpdate is false")
Flow1.ScreenUpdate = true
app.advance(20)
check.eq(px(5, 5), WHITE, "setting it back does not repaint")
paint()
check.eq(px(5, 5), RED, "the next paint does")
Flow1.FillColor = WHITE

-- The grid: lines every 10 pixels (150 twips) from the frame's inner edge, over the objects.
Flow1.GridLines = 1
Flow1.GridColor = BLUE
paint()
check.eq(px(0, 5), BLUE, "first vertical line at the edge")
check.eq(px(10, 5), BLUE, "next one 10 pixels on")
check.eq(px(5, 10), BLUE, "horizontal line")
check.eq(px(5, 5), WHITE, "between the lines")
Flow1.BorderStyle = 1
Flow1.BevelSize = 2
paint()
check.eq(px(3, 7), BLUE, "inside a border and a 2-pixel bevel the grid starts at 3")
check.eq(px(13, 7), BLUE, "and steps by 10")
check.eq(px(10, 7), WHITE, "not at 10")
Flow1.GridLines = 0
Flow1.BorderStyle = 0
Flow1.BevelSize = 0
Flow1:Clear()

-- A metafile picture: it sets a red background colour and fills with a horizontal hatch. The record
-- is filtered, so the gaps between hatch lines take the segment's fill colour.
local function word(v) return string.pack("<I2", v & 0xFFFF) end
local function dword(v) return string.pack("<I4", v) end
local function record(fn, ...)
  local params = {...}
  local body = {}
  for i, p in ipairs(params) do body[i] = word(p) end
  return dword(3 + #params) .. word(fn) .. table.concat(body)
end
local records = record(0x020C, 60, 100)                            -- window extent 100 x 60
  .. record(0x0201, RED & 0xFFFF, RED >> 16)                       -- background colour red
  .. record(0x02FC, 2, BLUE & 0xFFFF, BLUE >> 16, 0)               -- hatched brush, horizontal
  .. record(0x012D, 0)                                             -- select it
  .. record(0x041B, 60, 100, 0, 0)                                 -- rectangle over everything
  .. record(0x0000)
local size = (18 + #records) // 2
local header = word(1) .. word(9) .. word(0x300) .. dword(size) .. word(1) .. dword(7) .. word(0)
local key, bounds = 0x9AC6CDD7, {0, 0, 100, 60}
local place = dword(key) .. word(0) .. word(bounds[1]) .. word(bounds[2]) .. word(bounds[3]) .. word(bounds[4])
  .. word(1440) .. dword(0)
local sum = 0
for i = 1, #place, 2 do sum = sum ~ string.unpack("<I2", place, i) end
local wmfPath = check.scratch("hatch.wmf")
local out = assert(io.open(wmfPath, "wb"))
out:write(place .. word(sum) .. header .. records)
out:close()
local pic = app.loadPicture(wmfPath)
check.eq(pic.Type, 2, "a metafile picture")
add(0, 10, 10, 100, 60, {SegFillColor = YELLOW, SegPicture1 = pic, SegVisible = true})
paint()
local counts = {}
for y = 12, 66 do
  local c = px(60, y)
  counts[c] = (counts[c] or 0) + 1
end
check.eq(counts[RED], nil, "the metafile's background colour never shows")
check.eq((counts[YELLOW] or 0) > 0, true, "the gaps take the fill colour")
check.eq((counts[BLUE] or 0) > 0, true, "the hatch lines are drawn")
f:close()
