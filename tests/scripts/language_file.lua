-- The language file control: index bytes against a fixture, the index file kept and when it is trusted,
-- reads and their errors, escapes, variables and GetVar, SetFileName, persistence, design-time size.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local function write(path, bytes)
  local h = assert(io.open(path, "wb"))
  h:write(bytes)
  h:close()
end
local function read(path)
  local h = io.open(path, "rb")
  if not h then return nil end
  local b = h:read("a")
  h:close()
  return b
end
local function le32(bytes, at)
  local a, b, c, d = bytes:byte(at, at + 3)
  return a + 256 * (b + 256 * (c + 256 * d))
end

-- Lines end at CR LF, LF or a lone CR; the number is read after "+" with blanks skipped.
local lines = {
  "// generated\r\n",                                  -- 0
  " FILEVERSION 1,2, 3,\a4\r\n",                       -- 15: stamp "2,3,4"
  "\tIDS_ENGLISH + 00001\t\"Hello\"\r\n",              -- 40
  "\tIDS_ENGLISH +   2\t\"Tab\\there \\\"q\\\" back\\\\slash\"\n", -- 69
  "\tIDS_GERMAN + 00001\t\"Hallo\"\r",                 -- ...
  "\tids_english + 00003\t\"%%USER%% and %%X%% %%odd\"\r\n",
  "\tIDS_ENGLISHUS + 00004\t\"us\"\r\n",
  "\tIDS_ENGLISH + 100000\t\"too big\"\r\n",
  "\tIDS_ENGLISH + 00600\t\"far\"\r\n",
  "\tIDS_ENGLISH + 00002\t\"Tab\\tlater\"\r\n",
}
local offsets, at = {}, 0
for i, l in ipairs(lines) do offsets[i] = at; at = at + #l end
local rc = check.scratch("app.rc")
local idx = check.scratch("app.idx")
write(rc, table.concat(lines))
os.remove(idx)

local f = app.form{name = "Lang"}
local asked = 0
function L_SetFileName() asked = asked + 1 end
local L = f:add("ZBLANG.ZbLang1Ctrl.1", "L")
L.LanguageFile = rc
L.LanguageFileIndex = idx
L.LanguageID = "English"

-- The index file: stamp field, then entries for 0..; the table grows in steps of 256 to number + 3.
local bytes = assert(read(idx), "index file written")
check.eq(bytes:sub(1, 6), "2,3,4\0", "stamp field")
check.eq(#bytes, 12 + 4 * 768, "600 + 3 entries round up to 768")
check.eq(le32(bytes, 13 + 4 * 1), offsets[3], "entry 1")
check.eq(le32(bytes, 13 + 4 * 2), offsets[10], "entry 2: the later line wins")
check.eq(le32(bytes, 13 + 4 * 3), offsets[6], "entry 3: key matched without regard to case")
check.eq(le32(bytes, 13 + 4 * 4), offsets[7], "entry 4: a longer language name also matches")
check.eq(le32(bytes, 13 + 4 * 600), offsets[9], "entry 600")
check.eq(le32(bytes, 13 + 4 * 5), 0, "no entry 5")

-- Reads: text between the first and last quote, escapes decoded (an escaped quote keeps its backslash).
check.eq(L:get("RC", 1), "Hello", "RC(1)")
check.eq(L:get("RC", 2), "Tab\tlater", "RC(2)")
check.eq(L:get("RC", 600), "far", "RC(600)")
for _, n in ipairs{0, -1, 5, 768, 100000} do
  check.errorNumber(function() return L:get("RC", n) end, 380, "RC(" .. n .. ")")
  check.eq(L:get("RCRaw", n), "", "RCRaw(" .. n .. ") empty without error")
end
check.errorNumber(function() L:set("RCRaw", 1, "x") end, 383, "RCRaw put")

-- Escapes in their order: \\ first, then \r \n \t; other escapes stay.
write(rc, table.concat(lines):gsub("Tab\\tlater", "a\\\\tb\\nc\\rd\\\"e||f\\af", 1))
L:Refresh()
check.eq(L:get("RCRaw", 2), "a\\\\tb\\nc\\rd\\\"e||f\\af", "raw text")
check.eq(L:get("RC", 2), "a\\tb\nc\rd\\\"e\\f\\af", "decoded text")

-- Variables: "%%name%%" once each, left to right; GetVar sees name and value and may replace it;
-- a replacement is not looked at again; an unpaired "%%" stays.
L.Variable = "user = Ann"
check.eq(L.Variable, "user", "name without trailing blanks")
check.eq(L.VarValue, "Ann", "value without leading blanks")
L.Variable = "X=1"
local seen = {}
function L_GetVar(name, value)
  seen[#seen + 1] = name .. "=" .. value
  if name == "USER" then return name, value .. " %%X%%" end
end
check.eq(L:get("RC", 3), "Ann %%X%% and 1 %%odd", "substituted")
check.eq(table.concat(seen, ","), "USER=Ann,X=1", "GetVar once per occurrence with stored values")
L_GetVar = nil
L.VarDel = "x"
check.eq(L:get("RC", 3), "Ann and  %%odd", "a deleted variable is empty")
check.errorNumber(function() return L.VarDel end, 394, "VarDel get")
check.errorNumber(function() L.Variable = " = 3" end, 380, "empty variable name")
L.Variable = "USER"
check.eq(L.VarValue, "Ann", "naming a variable again keeps its value")
L.VarValue = "Bob"
check.eq(L.VarValue, "Bob", "VarValue put")
-- Past the first 512 slots the table grows; names keep their values.
for i = 1, 700 do L.Variable = "v" .. i .. "=" .. i end
L.Variable = "v650"
check.eq(L.VarValue, "650", "variable 650")
L.Variable = "user"
check.eq(L.VarValue, "Bob", "first variable still there")

-- SetFileName: once per reset, before the load; a handler that sets the properties loads from within.
check.eq(asked, 4, "one SetFileName per put or Refresh so far")
check.eq(L.LastAdded, 0, "LastAdded")
L.LastAdded = 7
check.eq(L.LastAdded, 0, "a LastAdded put changes nothing")
local handle = L.ThisControl
L.ThisControl = 1
check.eq(L.ThisControl, handle, "a ThisControl put changes nothing")

-- RC put without LanguageFile: 52, nothing else happens.
local M = f:add("ZBLANG.ZbLang1Ctrl.1", "M")
check.errorNumber(function() L.set(M, "RC", 1, "x") end, 52, "RC put without a file")
check.errorNumber(function() return M:get("RC", 1) end, 52, "RC without a file")
function M_SetFileName()
  M.LanguageFile = rc
  M.LanguageID = "german"
end
M:Refresh()
check.eq(M:get("RC", 1), "Hallo", "the handler's properties loaded the index (a lone CR ends a line)")
M_SetFileName = nil
-- No editor registered here: the put raises 429 and changes nothing.
check.errorNumber(function() M:set("RC", 1, "x") end, 429, "RC put without an editor")
check.eq(M:get("RC", 1), "Hallo", "unchanged")

-- An index file is trusted only when its stamp matches and only by a control loaded from a form.
write(rc, table.concat(lines))
L.LanguageID = "English"
L.Editor = "OTHER"
local path = check.scratch("lang.frm")
f:save(path)
f:close()

-- Edits that keep FILEVERSION: the stored offsets no longer fit; a read rebuilds once and finds it.
local moved = "// a longer generated header line\r\n" .. table.concat(lines, "", 2)
write(rc, moved)
local g = app.load(path)
local L2 = g:find("L")
check.eq(L2.Editor, "OTHER", "Editor persisted")
check.eq(L2.LanguageID, "English", "LanguageID persisted")
local fired = 0
function L_SetFileName() fired = fired + 1 end
check.eq(L2:get("RC", 1), "Hello", "the first read after loading a form loads (and rebuilds the stale index)")
check.eq(fired, 1, "SetFileName fired before it")
check.eq(le32(read(idx), 13 + 4), 21 + offsets[3], "index file rewritten")
g:close()

-- A different stamp is ignored and rewritten; so is a malformed index file.
for _, case in ipairs{
  {"other stamp", ("9,9\0"):rep(1) .. ("\0"):rep(8) .. ("\0"):rep(4 * 4)},
  {"not 12 + 4n bytes", ("2,3,4\0"):rep(1) .. ("\0"):rep(6) .. "abc"},
  {"offset past the file", "2,3,4" .. ("\0"):rep(7) .. ("\0"):rep(4) .. "\255\255\255\127"},
} do
  write(rc, table.concat(lines))
  write(idx, case[2])
  local h = app.load(path)
  check.eq(h:find("L"):get("RC", 1), "Hello", case[1])
  check.eq(#read(idx), 12 + 4 * 768, case[1] .. ": rewritten")
  h:close()
end

-- A missing language file: 52, and the next read tries again.
local k = app.load(path)
local L3 = k:find("L")
os.rename(rc, rc .. ".away")
L3:Refresh()
check.errorNumber(function() return L3:get("RC", 1) end, 52, "missing language file")
os.rename(rc .. ".away", rc)
L3:Refresh()
check.eq(L3:get("RC", 1), "Hello", "found again")
k:close()

-- Windows-1252 files: offsets are bytes as stored, the key is matched in 1252, reads give UTF-8.
local latin = check.scratch("latin.rc")
write(latin, "x\r\n\tIDS_FRAN\231AIS + 1\t\"caf\233 \128\"\r\n")
local c = app.form{name = "Enc"}
local E = c:add("ZBLANG.ZbLang1Ctrl.1", "E")
E.LanguageFile = latin
E.LanguageID = "Fran\195\167ais"
check.eq(E:get("RC", 1), "caf\195\169 \226\130\172", "1252 text arrives as UTF-8")
c:close()

-- Design time: 16 x 15 pixels from the first paint, the picture over white.
local d = app.form{name = "Design", designMode = true}
d.designMode = true
local D = d:add("ZBLANG.ZbLang1Ctrl.1", "D", {left = 0, top = 0, width = 1500, height = 1500})
d:show()
app.pump()
check.eq(D.Width, 240, "16 pixels wide")
check.eq(D.Height, 225, "15 pixels high")
check.eq(d:pixel(0, 0), 0xFFFFFF, "white ground")
check.errorNumber(function() return D.Variable end, 393, "Variable get at design time")
check.errorNumber(function() return D.VarValue end, 393, "VarValue get at design time")
d:close()
