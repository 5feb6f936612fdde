-- Chart files through files the code-behind opened: the bytes written, reading back, metafile and
-- bitmap pictures, FileWriteSelected and FileReadAdd renumbering, refusals that leave the chart as it
-- was, 16-bit positions, older short records, and a number that names no open file.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Files", width = 6000, height = 4000}
Flow1 = f:add("ZBFLOW.ZbFlowCtrl.1", "Flow1", {left = 0, top = 0, width = 4500, height = 3000})
f:show()
Flow1.GridSnap = false
function Flow1_AddItem(index) Flow1.SegxIndexMain = index end

local MAGIC = "ZBFC\0"
local function save(path, prop)
  local out = assert(io.open(path, "wb"))
  Flow1[prop or "FileWrite"] = app.fileNumber(out)
  out:close()
  return assert(io.open(path, "rb")):read("a")
end
local function load(path, prop)
  local input = assert(io.open(path, "rb"))
  local ok, err = pcall(function() Flow1[prop or "FileRead"] = app.fileNumber(input) end)
  input:close()
  if not ok then error(err, 0) end
end
local function bytes(path, data)
  local out = assert(io.open(path, "wb"))
  out:write(data)
  out:close()
  return path
end
local function names()
  local t = {}
  for i = 0, Flow1.SegxCount - 1 do
    Flow1.SegxIndexMain = i
    t[#t + 1] = Flow1.SegName
  end
  return table.concat(t, ",")
end

-- An empty chart is 21 bytes and reads back empty.
local empty = save(check.scratch("empty.zbf"))
check.eq(empty, MAGIC .. string.pack("<I4I4I4I4", 10, 0, 0, 0), "the empty chart")
Flow1:AddItem("Old", 0)
load(check.scratch("empty.zbf"))
check.eq(Flow1.SegxCount, 0, "reading the empty chart clears")

-- One object captioned Start: the layout, and the record's fields at their offsets.
Flow1:AddItem("Box", 0)
Flow1.SegCaption = "Start"
Flow1.SegLeft, Flow1.SegTop, Flow1.SegWidth, Flow1.SegHeight = 150, 300, 1500, 900
Flow1.SegData = 0x12345678
Flow1.SegVisible = true
local start = save(check.scratch("start.zbf"))
local head = MAGIC .. string.pack("<I4I4I4I2", 10, 1, 8, 5) .. "Start" .. string.pack("<I4I4", 0, 192)
check.eq(#start, #head + 192, "length")
check.eq(start:sub(1, #head), head, "header, caption, picture size, record block size")
local rec = start:sub(#head + 1)
check.eq(rec:sub(100, 102), "Box", "name at 99")
check.eq(string.pack("<i2i2i2i2", 10, 20, 110, 80), rec:sub(153, 160), "rectangle at 152")
check.eq(string.unpack("<i2", rec, 177), -1, "parent at 176")
check.eq(string.unpack("<i2", rec, 179), -1, "visible at 178")
check.eq(string.unpack("<I4", rec, 181), 0x12345678, "data at 180")
check.eq(string.unpack("<I4", rec, 17), 0x8000000F, "fill colour at 16")
check.eq(string.unpack("<i2", rec, 191), 10, "low half of the left edge at 190")
Flow1:Clear()
load(check.scratch("start.zbf"))
Flow1.SegxIndexMain = 0
check.eq(Flow1.SegxCount, 1, "read back")
check.eq(Flow1.SegCaption, "Start", "caption")
check.eq(Flow1.SegName, "Box", "name")
check.eq(Flow1.SegLeft, 150, "left")
check.eq(Flow1.SegHeight, 900, "height")
check.eq(Flow1.SegVisible, true, "visible")
check.eq(Flow1.SegSelected, false, "the selected flag does not travel")

-- Pictures: a bitmap is not stored; a metafile travels with its himetric size.
Flow1.SegPicture1 = app.loadPicture(arg[0]:match("^(.*/)") .. "../../controls/flowchart/res/bitmap1.bmp")
check.eq(Flow1.SegPicture1.Type, 1, "a bitmap picture")
save(check.scratch("bitmap.zbf"))
load(check.scratch("bitmap.zbf"))
Flow1.SegxIndexMain = 0
check.eq(Flow1.SegPicture1, nil, "a bitmap reads back as none")

local function word(v) return string.pack("<I2", v & 0xFFFF) end
local function record(fn, ...)
  local body = {}
  for i, p in ipairs{...} do body[i] = word(p) end
  return string.pack("<I4", 3 + select("#", ...)) .. word(fn) .. table.concat(body)
end
local records = record(0x020C, 60, 100) .. record(0x0201, 0xFF, 0) .. record(0x0000)
local wmf = word(1) .. word(9) .. word(0x300) .. string.pack("<I4", (18 + #records) // 2) .. word(0)
  .. string.pack("<I4", 5) .. word(0) .. records
local place = string.pack("<I4", 0x9AC6CDD7) .. word(0) .. word(0) .. word(0) .. word(100) .. word(60) .. word(1440)
  .. string.pack("<I4", 0)
local sum = 0
for i = 1, #place, 2 do sum = sum ~ string.unpack("<I2", place, i) end
local pic = app.loadPicture(bytes(check.scratch("mf.wmf"), place .. word(sum) .. wmf))
check.eq(pic.Type, 2, "a metafile picture")
Flow1.SegPicture1 = pic
local withPicture = save(check.scratch("metafile.zbf"))
local size = string.unpack("<I4", withPicture, #MAGIC + 12 + 2 + 5 + 1)
check.eq(size, #wmf + 4, "picture size: the standard disk format plus 4")
check.eq(string.unpack("<I2", withPicture, #MAGIC + 12 + 7 + 4 + 1), pic.Width & 0xFFFF, "himetric width")
load(check.scratch("metafile.zbf"))
Flow1.SegxIndexMain = 0
check.eq(Flow1.SegPicture1.Type, 2, "a metafile reads back as a metafile")
check.eq(Flow1.SegPicture1.Width, pic.Width, "with its width")
check.eq(Flow1.SegPicture1.Height, pic.Height, "and its height")

-- A metafile that sets no window of its own (a control's picture of itself draws in pixels) comes
-- back drawing over the whole face, not in a corner of it.
Flow1:Clear()
Flow1.FillColor = 0x00FF00
Flow1:Refresh()
app.advance(20)
app.metafile(Flow1, check.scratch("self.wmf"))
Flow1.FillColor = 0xFFFFFF
Flow1:AddItem("pic", 0)
Flow1.SegLeft, Flow1.SegTop, Flow1.SegWidth, Flow1.SegHeight = 150, 150, 1500, 900
Flow1.SegFillColor = 0x00FFFF
Flow1.SegPicture1 = app.loadPicture(check.scratch("self.wmf"))
Flow1.SegVisible = true
save(check.scratch("self.zbf"))
Flow1:Clear()
load(check.scratch("self.zbf"))
Flow1:Refresh()
app.advance(20)
check.eq(f:pixel(80, 60), 0x00FF00, "the picture covers the face after reading")
check.eq(f:pixel(20, 20), 0x00FF00, "from its corner")

-- FileWriteSelected: 0 and 2 selected, 2 a child of 1: two records, the second without a parent.
Flow1:Clear()
for _, n in ipairs{"P", "Q", "R"} do Flow1:AddItem(n, 0) end
Flow1.SegxIndexMain = 2
Flow1.SegParent = 1
Flow1.SegSelected = true
Flow1.SegxIndexMain = 0
Flow1.SegSelected = true
local sel = save(check.scratch("selected.zbf"), "FileWriteSelected")
check.eq(string.unpack("<I4", sel, 10), 2, "two records")
check.eq(string.unpack("<i2", sel, #sel - 192 + 177), -1, "the second one's parent is -1")
check.eq(string.unpack("<i2", sel, #sel - 192 + 100), string.unpack("<i2", "R\0"), "the second one is R")

-- FileReadAdd: two top-level objects and a line between them, appended under selected segment 1.
Flow1:Clear()
for _, n in ipairs{"a", "b", "l"} do Flow1:AddItem(n, 0) end
Flow1.SegxIndexMain = 2
Flow1.SegStyle = 2
Flow1.SegLineConnection1 = 0
Flow1.SegLineConnection2 = 1
save(check.scratch("three.zbf"))
Flow1:Clear()
for _, n in ipairs{"x", "y", "z"} do Flow1:AddItem(n, 0) end
Flow1.SegxIndexMain = 1
Flow1.SegSelected = true
load(check.scratch("three.zbf"), "FileReadAdd")
check.eq(names(), "x,y,z,a,b,l", "appended as 3, 4 and 5")
Flow1.SegxIndexMain = 5
check.eq(Flow1.SegLineConnection1, 3, "the line runs from 3")
check.eq(Flow1.SegLineConnection2, 4, "to 4")
for i = 3, 4 do
  Flow1.SegxIndexMain = i
  check.eq(Flow1.SegParent, 1, "top-level records hang under the selected segment")
end
-- Into an empty chart with nothing selected the records stay top-level.
Flow1:Clear()
load(check.scratch("three.zbf"), "FileReadAdd")
Flow1.SegxIndexMain = 0
check.eq(Flow1.SegParent, -1, "segment 0 is not its own parent")
Flow1.SegxIndexMain = 1
check.eq(Flow1.SegParent, -1, "nor is its sibling its child")

-- Refusals before the chart is touched: bad magic, version, counts, record sizes.
local function refused(name, data, number)
  check.errorNumber(function() load(bytes(check.scratch(name), data)) end, number, name)
  check.eq(names(), "a,b,l", name .. " leaves the chart")
end
local err = check.errorNumber(function() load(bytes(check.scratch("notachart"), "ZBFX\0" .. string.pack("<I4", 10))) end, 20007, "bad magic")
check.contains(err.description, "not a chart", "message text")
check.eq(names(), "a,b,l", "bad magic leaves the chart")
refused("version11", MAGIC .. string.pack("<I4I4I4", 11, 0, 0), 20006)
refused("count40000", MAGIC .. string.pack("<I4I4I4", 10, 40000, 0), 380)
refused("negative", MAGIC .. string.pack("<I4i4I4", 10, -1, 0), 380)
refused("record300", MAGIC .. string.pack("<I4I4I4I2I4I4", 10, 1, 2, 0, 0, 300) .. string.rep("\0", 300), 380)
refused("negativeblock", MAGIC .. string.pack("<I4I4I4I2I4i4", 10, 1, 2, 0, 0, -192), 380)

-- A file that ends early is reported with the host's code; what was read stays.
check.errorNumber(function() load(bytes(check.scratch("short"), MAGIC .. string.pack("<I4I4I4I2", 10, 2, 4, 0))) end, 62, "read past the end")
check.eq(Flow1.SegxCount, 1, "the record whose caption arrived")
-- A picture whose bytes stop half-way is a failed read, not garbage further on.
check.errorNumber(function()
  load(bytes(check.scratch("halfpic"), MAGIC .. string.pack("<I4I4I4I2I4I2I2", 10, 1, 2, 0, 5000, 0, 0) .. string.rep("\0", 100)))
end, 62, "picture cut short")
check.errorNumber(function()
  load(bytes(check.scratch("tinypic"), MAGIC .. string.pack("<I4I4I4I2I4", 10, 1, 2, 0, 2)))
end, 20007, "a picture size below 4")

-- Older files with shorter records: their segments come out enabled; record bytes past 192 are skipped.
load(bytes(check.scratch("short100"), MAGIC .. string.pack("<I4I4I4I2I4I4", 10, 1, 2, 0, 0, 100) .. string.rep("\0", 100)))
Flow1.SegxIndexMain = 0
check.eq(Flow1.SegEnabled, true, "short records enable their segments")
load(bytes(check.scratch("long210"), MAGIC .. string.pack("<I4I4I4I2I4I4", 10, 1, 2, 0, 0, 210)
  .. string.rep("\0", 188) .. string.pack("<i2", 0) .. string.rep("\0", 20)))
Flow1.SegxIndexMain = 0
check.eq(Flow1.SegEnabled, false, "longer records: the first 192 bytes are the record")
check.eq(Flow1.SegSelected, false, "and never the selected flag")

-- A 40000-pixel right edge is stored in 16 bits and comes back as 40000 - 65536.
Flow1:Clear()
Flow1:AddItem("wide", 0)
Flow1.SegWidth = 40000 * 15
save(check.scratch("wide.zbf"))
load(check.scratch("wide.zbf"))
Flow1.SegxIndexMain = 0
check.eq(Flow1.SegWidth, (40000 - 65536) * 15, "low 16 bits")

-- Writing to a number that names no open file raises the host's code and stops.
check.errorNumber(function() Flow1.FileWrite = 77 end, 52, "no such open file")
check.errorNumber(function() Flow1.FileWriteSelected = 77 end, 52, "no such open file (selected)")
check.errorNumber(function() local _ = Flow1.FileWrite end, 394, "FileWrite cannot be read")
f:close()
